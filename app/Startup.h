// Start-up: splash, the four windows in their order, the pause, and the message loop.
#pragma once

#include <functional>

class QApplication;
class TForm1;

// The application's and the organisation's names: the message boxes' titles, the window class,
// and the place of the settings (the recent files).
void SetApplicationNames();

// Everything that is set up once per process before windows exist: fonts, translations,
// the locale's decimal separator, the icon.
void InitialiseFramework(QApplication &app);

// Creates the splash, Form1 (with its pause), Form2, Form3 and Form4, then hides and destroys
// the splash even when a step fails. `step` (for tests) hears the name of each step as it ends.
TForm1 *CreateWindows(unsigned pauseSeconds, const std::function<void(const char *)> &step = {});

// The end of the process once the windows are gone, with `status` as its exit status: returns it
// when nothing runs on Qt's thread pool any more, and otherwise ends the process at once.
int LeaveTervin(int status);

int RunTervin(int argc, char **argv);
