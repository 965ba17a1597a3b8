// The exit statuses of tervin-calc, with the words --help gives for each.
#pragma once

#include <array>

enum CalcStatus {
    kCalcOk = 0,
    kCalcUsage = 1,       // a wrong command line, or an option out of its range
    kCalcRefused = 2,     // the input form would have refused the data
    kCalcFault = 3,       // the computation stopped on an arithmetic fault
    kCalcFileError = 4,   // a file, or standard output, could not be written
    kCalcNoInput = 5,     // the batch file could not be read
    kCalcBadCsv = 6,      // the batch file is not valid CSV, or a row has the wrong number of fields
    kCalcBadColumn = 7,   // an unknown or repeated column in the batch file
    kCalcSomeFailed = 8,  // a batch or sweep was written, but some of its dams were not computed
    kCalcNoMemory = 9,    // the memory ran out
    kCalcFemFailed = 10,  // the closed-form results were written, but the finite element check failed
    kCalcNoModule = 11,   // the module of pictures and the check is missing or would not load
};

struct StatusHelp {
    int status;
    const char *text;
};

inline constexpr std::array<StatusHelp, 12> kStatusHelp{{
    {kCalcOk, "выполнено"},
    {kCalcUsage, "ошибка в командной строке или значение вне допустимых пределов"},
    {kCalcRefused, "исходные данные отвергнуты (как формой ввода)"},
    {kCalcFault, "расчет прерван арифметической ошибкой"},
    {kCalcFileError, "не удалось записать файл или стандартный вывод"},
    {kCalcNoInput, "не удалось прочитать файл вариантов"},
    {kCalcBadCsv, "файл вариантов не является правильным CSV"},
    {kCalcBadColumn, "неизвестный или повторный столбец"},
    {kCalcSomeFailed, "часть вариантов или испытаний не рассчитана"},
    {kCalcNoMemory, "не хватило памяти"},
    {kCalcFemFailed, "результаты по формулам выведены, но проверка МКЭ не выполнена"},
    {kCalcNoModule, "не найден или не загрузился модуль рисунков и проверки МКЭ"},
}};
