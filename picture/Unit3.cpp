// The picture window: frame on opening, cross-section on the timer, saving, closing.
#include "Unit3.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QFileDialog>
#include <QFrame>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QLayout>

#include <algorithm>

#include "FemRun.h"
#include "Section.h"
#include "graph/Grfunc.h"
#include "imaging/Bitmap.h"
#include "platform/FileIn.h"
#include "platform/FileOut.h"
#include <QAction>
#include <QClipboard>
#include "widgets/Controls.h"
#include "widgets/FileListTexts.h"
#include "widgets/MsgBox.h"
#include "widgets/SaveFailure.h"

namespace {

const char *const kTitle = "Фильтрация через тело грунтовой плотины";
const char *const kFemCaption = "Проверка МКЭ";
const char *const kFemTip = "Решить это сечение методом конечных элементов и показать результат поверх рисунка";
// How often the caption follows the running check, ms.
constexpr int kFemProgressMs = 200;
// Room kept right of the last button, as left of the first one.
constexpr int kButtonMargin = 24;

}  // namespace

TForm3::TForm3(const DamParams &dam, const SeepageResults &res, AppState &state, QWidget *parent)
    : QDialog(parent, kDialogBorder), dam_(dam), res_(res), state_(state) {
    setObjectName("Form3");
    setWindowTitle(QString::fromUtf8(kTitle));
    resize(561, 438);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    Panel1 = NewPanel(this, "Panel1", 1);
    Panel1->setFixedHeight(kButtonPanelHeight);
    SpeedButton1 = NewSpeedButton(Panel1, "SpeedButton1", QStringLiteral("Сохранить"), ":/assets/save.png", {32, 32},
                                  {24, 8, 169, 49});
    SpeedButton1->setAutoRaise(true);
    BitBtn1 = new QPushButton(QIcon(":/assets/close.png"), QStringLiteral("Закрыть окно"), Panel1);
    BitBtn1->setObjectName("BitBtn1");
    BitBtn1->setIconSize(QSize(32, 32));
    BitBtn1->setAutoDefault(false);
    BitBtn1->setGeometry(248, 8, 169, 49);
    FemButton = new QPushButton(QString::fromUtf8(kFemCaption), Panel1);
    FemButton->setObjectName("FemButton");
    FemButton->setCheckable(true);
    FemButton->setAutoDefault(false);
    FemButton->setToolTip(QString::fromUtf8(kFemTip));
    FemButton->setGeometry(440, 8, 169, 49);
    layout->addWidget(Panel1);

    Panel2 = NewPanel(this, "Panel2", kPictureBevel);
    auto *inner = new QVBoxLayout(Panel2);
    inner->setContentsMargins(0, 0, 0, 0);
    // Created at its design size, so that its first layout, which an opening with extents that
    // make no window keeps, is the one of the design.
    GrFunction1 = new TGrFunction(Panel2, kGraphDesignSize);
    GrFunction1->setObjectName("GrFunction1");
    GrFunction1->SetXstroca(QString::fromUtf8(kSectionXCaption));
    GrFunction1->SetYstroca(QString::fromUtf8(kSectionYCaption));
    inner->addWidget(GrFunction1);
    GrFunction1->installEventFilter(this);
    layout->addWidget(Panel2, 1);

    Timer1 = new QTimer(this);
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, &TForm3::Timer1Timer);
    Timer1->start();

    SavePictureDialog1 = new QFileDialog(this, QStringLiteral("Сохранить рисунок"));
    SavePictureDialog1->setAcceptMode(QFileDialog::AcceptSave);
    SavePictureDialog1->setFileMode(QFileDialog::AnyFile);
    SavePictureDialog1->setNameFilters(
        {QStringLiteral("Bitmaps (*.bmp)"), QStringLiteral("PNG (*.png)"), QStringLiteral("SVG (*.svg)")});
    SavePictureDialog1->setDefaultSuffix(QStringLiteral("bmp"));
    connect(SavePictureDialog1, &QFileDialog::filterSelected, this,
            [this] { SavePictureDialog1->setDefaultSuffix(QLatin1String(PictureExtension(SelectedPictureFormat()))); });
    SavePictureDialog1->setOption(QFileDialog::DontConfirmOverwrite);
    SavePictureDialog1->setOption(QFileDialog::DontUseNativeDialog);
    FileListTexts::Install(SavePictureDialog1);
    SavePictureDialog1->selectFile(QStringLiteral("Ris"));
    // The name field's suggestion list is a window of its own, which the dialog leaves open
    // when it is accepted with Enter while the list shows.
    connect(SavePictureDialog1, &QDialog::finished, this, [this] {
        for (QCompleter *completer : SavePictureDialog1->findChildren<QCompleter *>())
            if (completer->popup()) completer->popup()->hide();
    });

    connect(SpeedButton1, &QToolButton::clicked, this, &TForm3::SpeedButton1Click);
    CopyAction = new QAction(this);
    CopyAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
    connect(CopyAction, &QAction::triggered, this, &TForm3::CopyPicture);
    addAction(CopyAction);
    connect(BitBtn1, &QPushButton::clicked, this, &TForm3::BitBtn1Click);
    connect(FemButton, &QPushButton::clicked, this, &TForm3::FemButtonClick);
    FemAction = new QAction(this);
    FemAction->setShortcut(QKeySequence(Qt::Key_F5));
    connect(FemAction, &QAction::triggered, FemButton, &QPushButton::click);
    addAction(FemAction);
    FemProgressTimer = new QTimer(this);
    FemProgressTimer->setInterval(kFemProgressMs);
    connect(FemProgressTimer, &QTimer::timeout, this, &TForm3::ShowFemProgress);
}

TForm3::~TForm3() = default;

int TForm3::Open() {
    if (const QScreen *screen = QGuiApplication::primaryScreen()) setGeometry(screen->availableGeometry());
    setWindowState(windowState() | Qt::WindowMaximized);
    return exec();
}

void TForm3::showEvent(QShowEvent *event) {
    // The texts' widths depend on the results of this opening.
    setMinimumSize(MinimumWindowSize());
    QDialog::showEvent(event);
    shown_ = true;
    FormActivate();
}

bool TForm3::eventFilter(QObject *watched, QEvent *event) {
    if (watched == GrFunction1 && event->type() == QEvent::Resize) GrFunction1Resize();
    return QDialog::eventFilter(watched, event);
}

// A window manager fits a maximised window only after it was shown, and a user may resize it:
// the frame of the opening would then be shown scaled while the timer draws the section for the
// new size. The frame is drawn anew for the size shown, and the section follows at the next tick,
// so that what is shown and saved is always drawn whole for one size.
void TForm3::GrFunction1Resize() {
    if (!shown_ || GrFunction1->PictureFits()) return;
    FormActivate();
}

void TForm3::FormActivate() {
    state_.PictureDrawn = false;
    PrepareSectionFrame(*GrFunction1, res_);
}

// The section must come after every frame drawing of an opening, the first paint's included,
// or that frame would erase it; a tick that comes before the first paint waits for the next.
void TForm3::Timer1Timer() {
    if (state_.PictureDrawn || GrFunction1->FirstPaintPending()) return;
    if (femShown_) DrawFemBackdrop(GrFunction1->GetPlot(), dam_, res_, *femOverlay_);
    DrawSection(*GrFunction1, dam_, res_);
    if (femShown_) DrawFemLines(GrFunction1->GetPlot(), dam_, res_, *femOverlay_);
    if (overlay_.over) {
        overlay_.over(GrFunction1->GetPlot());
        GrFunction1->update();
    }
    state_.PictureDrawn = true;
}

// The frame anew, and the section with or without the check at once when it can be drawn now.
void TForm3::RedrawSection() {
    FormActivate();
    Timer1Timer();
    GrFunction1->update();
}

// The section as the timer would draw it, the first paint's frame first, since it would erase it.
void TForm3::DrawSectionNow() {
    if (!shown_) return;
    GrFunction1->FinishFirstPaint();
    Timer1Timer();
}

void TForm3::FemButtonClick() {
    if (femRun_) {
        StopFem();
        return;
    }
    if (femShown_ || !FemButton->isChecked()) {
        femShown_ = false;
        FemButton->setChecked(false);
        RedrawSection();
        return;
    }
    if (femOverlay_) {
        femShown_ = true;
        RedrawSection();
        return;
    }
    femRun_ = std::make_unique<FemRun>(dam_);
    connect(femRun_.get(), &FemRun::Finished, this, [this](const FemRun::Outcome &o) {
        emit FemChecked(o);
        FemDone(o.ok, o.overlay, o.error);
    });
    // Not checked while it runs: checked means shown.
    FemButton->setChecked(false);
    FemButton->setText(QStringLiteral("Отменить"));
    FemButton->setToolTip(QStringLiteral("Прервать проверку МКЭ"));
    setCursor(Qt::BusyCursor);
    ShowFemProgress();
    FemProgressTimer->start();
}

void TForm3::StopFem() {
    // The pool thread sees the flag at its next step; its outcome is dropped, never waited for.
    femRun_.reset();
    FemProgressTimer->stop();
    FemButton->setText(QString::fromUtf8(kFemCaption));
    FemButton->setToolTip(QString::fromUtf8(kFemTip));
    FemButton->setChecked(false);
    unsetCursor();
    setWindowTitle(QString::fromUtf8(kTitle));
}

void TForm3::ShowFemProgress() {
    if (!femRun_) return;
    const QString stage = FemStageText(femRun_->Progress(), state_.DecimalComma);
    setWindowTitle(QString::fromUtf8(kTitle) + QStringLiteral(" — МКЭ: ") + stage);
}

void TForm3::FemDone(bool ok, const FemOverlay &overlay, const QString &error) {
    // Called from within the run's own signal: it goes once that has returned.
    femRun_.release()->deleteLater();
    StopFem();
    FemButton->setChecked(ok);
    if (!ok) {
        ShowWarning(this, QStringLiteral("Проверка МКЭ не выполнена: %1").arg(error));
        return;
    }
    femOverlay_ = overlay;
    femShown_ = true;
    RedrawSection();
}

void TForm3::done(int result) {
    FormClose();
    QDialog::done(result);
}

void TForm3::FormClose() {
    shown_ = false;
    // The check is abandoned, not waited for; the next opening may show another dam.
    if (femRun_) StopFem();
    femOverlay_.reset();
    femShown_ = false;
    FemButton->setChecked(false);
    state_.PictureDrawn = false;
    GrFunction1->ClearCanvas();
}

void TForm3::SpeedButton1Click() {
    if (SavePictureDialog1->exec() != QDialog::Accepted) return;
    const QStringList files = SavePictureDialog1->selectedFiles();
    if (files.isEmpty()) return;
    const QString path = PictureFileName(files.first(), SelectedPictureFormat());
    SavePictureDialog1->selectFile(path);
    QString message;
    if (!SavePicture(path, &message)) ShowWarning(this, message);
}

PictureFormat TForm3::SelectedPictureFormat() const {
    const QString filter = SavePictureDialog1->selectedNameFilter();
    if (filter.contains(QLatin1String("*.png"))) return PictureFormat::Png;
    if (filter.contains(QLatin1String("*.svg"))) return PictureFormat::Svg;
    return PictureFormat::Bmp;
}

bool TForm3::SavePicture(const QString &path, QString *message) {
    if (SpecialFile(path.toStdString())) {
        *message = NotRegularFileText(path);
        return false;
    }
    const PictureFormat format = PictureFormatOfName(path).value_or(PictureFormat::Bmp);
    const QByteArray bytes = EncodeSectionPicture(GrFunction1->Picture(), dam_, res_, format, Layers());
    const QString failed = QStringLiteral("Не удалось сохранить рисунок в файл «%1»: %2!");
    if (bytes.isEmpty()) {
        *message = failed.arg(path, QStringLiteral("недостаточно памяти"));
        return false;
    }
    FileOut out;
    if (out.Open(path.toStdString()) && out.Write(std::string_view(bytes.constData(), std::size_t(bytes.size()))) &&
        out.Commit())
        return true;
    *message = SaveFailureText(out, path, failed.arg(path, QString::fromStdString(out.Error())));
    return false;
}

void TForm3::CopyPicture() {
    DrawSectionNow();
    QGuiApplication::clipboard()->setImage(GrFunction1->Picture());
}

QSize TForm3::MinimumWindowSize() const {
    const QSize picture = SectionMinimumPictureSize(dam_, res_);
    const int buttons = FemButton->geometry().right() + 1 + kButtonMargin;
    return {std::max(picture.width() + 2 * kPictureBevel, buttons),
            picture.height() + 2 * kPictureBevel + kButtonPanelHeight};
}

void TForm3::BitBtn1Click() { close(); }

SectionLayers TForm3::Layers() const {
    if (!femShown_) return overlay_;
    SectionLayers fem = FemLayers(dam_, res_, *femOverlay_);
    if (!overlay_.over) return fem;
    return {fem.under, [fem, over = overlay_.over](Plot &plot) {
                fem.over(plot);
                over(plot);
            }};
}
