// The Russian captions of the dam types and of the results, one table for the windows and the command line.
#pragma once

#include <array>

#include "seepage/DamParams.h"
#include "seepage/Seepage.h"

// Titles of the seven dam types, as the form's buttons and the picture show them.
inline constexpr std::array<const char *, kDamTypeCount> kDamTypeCaptions{{
    "Плотина на водонепроницаемом основании",
    "Плотина на водонепроницаемом основании с экраном",
    "Плотина на водопроницаемом основании",
    "Плотина на водопроницаемом основании с зубом",
    "Плотина на водопроницаемом основании с экраном",
    "Плотина на водопроницаемом основании с экраном и понуром",
    "Плотина на водопроницаемом основании с экраном и зубом",
}};

// The five results as the main window shows them, top to bottom, each with its caption.
struct ShownResult {
    const char *caption;
    double SeepageResults::*member;
};

inline constexpr std::array<ShownResult, 5> kShownResults{{
    {"Выход пъезометрической кривой на поверхность низового откоса, м", &SeepageResults::ExitHeight},
    {"Выход пъезометрической кривой на поверхность верхового откоса, м", &SeepageResults::EntryHeight},
    {"Фильтрационный расход через тело плотины, м3/сут.", &SeepageResults::QBody},
    {"Фильтрационный расход под телом плотины, м3/сут.", &SeepageResults::QFound},
    {"Общий фильтрационный расход через плотину, м3/сут.", &SeepageResults::QTotal},
}};
