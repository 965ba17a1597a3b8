// ComparisonWindow: chosen variants side by side, with the differences to the first and their curves.
#pragma once

#include <QDialog>
#include <vector>

#include "app/VariantHistory.h"
#include "render/VariantCurves.h"
#include "widgets/AppState.h"

class QPushButton;
class QTableWidget;
class TForm3;

class ComparisonWindow : public QDialog {
    Q_OBJECT
public:
    ComparisonWindow(const std::vector<Variant> &variants, const AppState &state, QWidget *parent);
    ~ComparisonWindow() override;

    QTableWidget *Table = nullptr;
    QPushButton *CurvesButton = nullptr;
    QPushButton *CloseButton = nullptr;
    // The picture window that draws the variants' curves over the first one's section.
    TForm3 *Picture = nullptr;

    void CurvesClick();
    const std::vector<CurveVariant> &Curves() const { return curves_; }

private:
    void Fill();
    std::vector<Variant> variants_;
    // The first variant as computed (with its zero guards), which the picture draws.
    DamParams dam_;
    SeepageResults res_;
    AppState state_;
    std::vector<CurveVariant> curves_;
};
