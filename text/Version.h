// The program's version, one text for the windows' command line and tervin-calc, set by the build.
#pragma once

#ifndef TERVIN_VERSION
#error "TERVIN_VERSION comes from the project's version in CMakeLists.txt"
#endif

inline constexpr const char *kProgramVersion = TERVIN_VERSION;
