// Fixtures of the picture window's tests: a computed dam, its window shown at a fixed size, and
// pixels of one colour counted.
#pragma once

#include <QImage>

#include "DefaultDam.h"
#include "graph/Grfunc.h"
#include "picture/Unit3.h"
#include "seepage/DamInput.h"
#include "widgets/AppState.h"

namespace picturetest {

inline int CountColour(const QImage &img, QRgb colour) {
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) n += img.pixel(x, y) == colour;
    return n;
}

// A dam of the type with the input form's defaults (changed by `tweak`), completed and computed.
struct Computed {
    explicit Computed(int type, void (*tweak)(DamParams &) = nullptr) : dam(testdam::DefaultDam(type, tweak)) {
        CompleteAndValidate(dam);
        Compute(dam, res);
    }
    DamParams dam;
    SeepageResults res;
    AppState state;
};

// A window of fixed size, shown, with the frame of its opening drawn. Its tests tick by hand:
// a slow run must not tick while a dialog opens.
struct ShownWindow {
    explicit ShownWindow(Computed &c) : form(c.dam, c.res, c.state) {
        form.Timer1->stop();
        form.resize(1000, 700);
        form.show();
        form.GrFunction1->grab();  // the first paint
    }
    const QImage &Picture() { return form.GrFunction1->Picture(); }
    TForm3 form;
};

}  // namespace picturetest
