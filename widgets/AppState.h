// AppState: what the windows remember between them besides the dam parameters and the results.
#pragma once

struct AppState {
    bool CalcDone = false;      // the results shown belong to the parameters stored
    bool PictureDrawn = false;  // the picture window has drawn the section of its opening
    bool DecimalComma = false;  // the user's numbers are written with a decimal comma
};
