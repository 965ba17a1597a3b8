// The input form's labels of the nineteen inputs, each with its unit after the last comma; the
// dot leaders fill the form's column and are no part of the name.
#pragma once

#include <algorithm>
#include <array>
#include <string>

#include "seepage/DamParams.h"

inline constexpr std::array<const char *, kInputCount> kInputCaptions{{
    "Ширина гребня плотины, м  . . . . . . . . . . . . . . . . . . . . . . . . . .  ",
    "Высота плотины по центру, м  . . . . . . . . . . . . . . . . . . . . . . . .  ",
    "Заложение верхового (мокрого) откоса, 1:m . . . . . . . . . . . . ",
    "Заложение низового (сухого) откоса,  1:m . . . . . . . . . . . . . . ",
    "Превышение верхнего бъефа над основанием плотины, м  ",
    "Превышение нижнего бъефа над основанием плотины, м  ",
    "Коэффициент фильтрации тела плотины, м/сут. . . . . . . . . .  ",
    "Мощность экрана плотины, м  . . . . . . . . . . . . . . . . . . . . . . . .  ",
    "Коэффициент фильтрации экрана плотины, м/сут. . . . . . . .  ",
    "Мощность понура плотины, м  . . . . . . . . . . . . . . . . . . . . . . . .  ",
    "Длина понура плотины, м  . . . . . . . . . . . . . . . . . . . . . . . . . . . ",
    "Коэффициент фильтрации понура плотины, м/сут.  . . . . . . ",
    "Мощность первого слоя грунтов основания, м  . . . . . . . . . . ",
    "Коэффициент фильтрации первого слоя грунтов, м/сут. . .  ",
    "Мощность второго слоя грунтов основания, м  . . . . . . . . . . ",
    "Коэффициент фильтрации второго слоя грунтов, м/сут.  . . ",
    "Глубина зуба плотины, м  . . . . . . . . . . . . . . . . . . . . . . . . . . . .",
    "Мощность зуба плотины, м  . . . . . . . . . . . . . . . . . . . . . . . . . . ",
    "Коэффициент фильтрации зуба плотины, м/сут.  . . . . . . . .  ",
}};

// The label without its dot leader, and the unit (after the label's last comma) on its own.
inline std::string InputName(int n) {
    std::string s = kInputCaptions[static_cast<std::size_t>(n)];
    while (!s.empty() && (s.back() == ' ' || s.back() == '.')) s.pop_back();
    const auto comma = s.rfind(',');
    return comma == std::string::npos ? s : s.substr(0, comma);
}
inline std::string InputUnit(int n) {
    std::string s = kInputCaptions[static_cast<std::size_t>(n)];
    const auto comma = s.rfind(',');
    if (comma == std::string::npos) return {};
    s = s.substr(comma + 1);
    while (!s.empty() && s.front() == ' ') s.erase(0, 1);
    // The unit ends where the dot leader starts: two spaces, or a space before a dot.
    const auto leader = s.find("  ");
    const auto dots = s.find(" .");
    s = s.substr(0, std::min(leader, dots));
    return s;
}
