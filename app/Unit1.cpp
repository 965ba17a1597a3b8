// The main window: start values of the flags, the pause, input, computation, picture, about.
#include "Unit1.h"

#include <QAction>
#include <QCheckBox>
#include <QGridLayout>
#include <QProgressDialog>
#include <QTimer>
#include <algorithm>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QFileInfo>
#include <QDir>
#include <QFileDialog>
#include <QFrame>
#include <QMenuBar>
#include <memory>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

#include "app/GuideWindow.h"
#include "app/Unit4.h"
#include "input/Vvod.h"
#include "picture/Unit3.h"
#include "widgets/Controls.h"
#include "widgets/FileListTexts.h"
#include "widgets/MsgBox.h"
#include "widgets/SaveFailure.h"
#include "platform/NumText.h"
#include "platform/Ticks.h"
#include "widgets/FixedSize.h"
#include "widgets/WindowCentring.h"
#include "text/Captions.h"
#include "seepage/DamInput.h"
#include "datafiles/DamFile.h"
#include "platform/FileIn.h"
#include "platform/FileOut.h"
#include "report/DamReport.h"
#include "seepage/Plausibility.h"
#include "widgets/ModalClickGuard.h"
#include <QKeyEvent>
#include <QStyle>

// Process-wide dam data, results and flags.
DamParams Dam;
SeepageResults Results;
AppState State;

namespace {

// Rows of Edit1..Edit5 top to bottom, and the names of their labels, numbered out of order.
const int kResultRowY[5] = {280, 304, 328, 352, 376};
// Entry i names the label of row i, so the second row from the top carries "Label5".
const char *const kResultLabelNames[5] = {"Label1", "Label5", "Label2", "Label3", "Label4"};

}  // namespace

// CustomizeWindowHint with only these hints gives a title, a system menu and a close box, and no
// minimise or maximise buttons.
TForm1::TForm1(DamParams &dam, SeepageResults &res, AppState &state, unsigned pauseSeconds, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint),
      dam_(dam),
      state_(state),
      res_(res) {
    setObjectName("Form1");
    setWindowTitle(QStringLiteral("  Фильтрационные процессы в грунтовых плотинах"));
    WindowCentring::Install(this);

    // Must come first: the client area's top and the window's fixed height below both use the menu
    // bar's height.
    BuildMenu();
    Client = new QWidget(this);
    Client->setObjectName("Client");
    Client->setGeometry(0, MenuBar->height(), 582, 452);
    Panel1 = NewPanel(Client, "Panel1", 3);
    Panel1->setGeometry(0, 0, 583, 205);
    Image1 = new QLabel(Panel1);
    Image1->setObjectName("Image1");
    Image1->setGeometry(3, 3, 577, 199);
    Image1->setPixmap(QPixmap(":/assets/flownet.png"));

    SpeedButton2 = MakeButton("SpeedButton2", QStringLiteral("Ввод исходных данных"), ":/assets/input.png", {58, 58},
                              {7, 210, 290, 63}, Qt::ToolButtonTextBesideIcon);
    SpeedButton4 = MakeButton("SpeedButton4", QStringLiteral("График"), ":/assets/dam.png", {67, 48},
                              {304, 210, 273, 63}, Qt::ToolButtonTextBesideIcon);
    SpeedButton3 = MakeButton("SpeedButton3", QStringLiteral("О программе"), ":/assets/about.png", {32, 32},
                              {456, 280, 121, 113}, Qt::ToolButtonTextUnderIcon);
    SpeedButton1 = MakeButton("SpeedButton1", QStringLiteral("Выход из программы"), ":/assets/exit.png", {32, 32},
                              {6, 401, 571, 48}, Qt::ToolButtonTextBesideIcon);
    connect(SpeedButton2, &QToolButton::clicked, this, &TForm1::SpeedButton2Click);
    connect(SpeedButton4, &QToolButton::clicked, this, &TForm1::SpeedButton4Click);
    connect(SpeedButton3, &QToolButton::clicked, this, &TForm1::SpeedButton3Click);
    connect(SpeedButton1, &QToolButton::clicked, this, &TForm1::SpeedButton1Click);

    // Five read-only result fields, top to bottom. Each one is filtered by eventFilter for Ctrl+C
    // and the variant keys.
    for (int i = 0; i < 5; ++i) {
        auto *edit = new QLineEdit(Client);
        edit->setObjectName(QStringLiteral("Edit%1").arg(i + 1));
        edit->setReadOnly(true);
        edit->setGeometry(389, kResultRowY[i], 57, 21);
        edit->installEventFilter(this);
        Edits[i] = edit;
        // The caption comes from the same kShownResults entry that Compute fills and ResultsText
        // copies, so field i, its label and its copied line all name one result.
        auto *label = new QLabel(QString::fromUtf8(kShownResults[i].caption), Client);
        label->setObjectName(QString::fromLatin1(kResultLabelNames[i]));
        label->setGeometry(8, kResultRowY[i] + 3, 378, 13);
        Labels[i] = label;
    }
    for (int i = 0; i + 1 < 5; ++i) setTabOrder(Edits[i], Edits[i + 1]);
    // Needs Panel1, whose child the banner is.
    BuildPlausibilityBanner();
    ModalClickGuard::Install();
    // Puts the focus in a read-only field from the start, which is why eventFilter has to handle
    // Ctrl+C.
    Edits[0]->setFocus();
    // The window grows by the menu bar's height; the design's controls keep their places under it.
    FixWindowSize(this, {582, 452 + MenuBar->height()});
    // Runs last, after every widget exists; it sets the flags and may block for the pause.
    FormCreate(pauseSeconds);
}

QToolButton *TForm1::MakeButton(const char *name, const QString &caption, const char *icon, QSize iconSize,
                                QRect geometry, Qt::ToolButtonStyle style) {
    QToolButton *button = NewSpeedButton(Client, name, caption, icon, iconSize, geometry, style);
    QFont bold = button->font();
    bold.setBold(true);
    button->setFont(bold);
    return button;
}

void TForm1::FormCreate(unsigned pauseSeconds) {
    // The locale's separator is found by formatting 2.3 and looking at the character after the
    // "2": "2,3" sets DecimalComma, "2.3" clears it.
    const std::string sample = numtext::FloatToStrG(2.3);
    state_.DecimalComma = sample.size() > 1 && sample[1] == ',';
    dam_.DamType = DamType::None;
    // Keeps the picture, the strength window and the report closed until a computation succeeds.
    state_.CalcDone = false;
    state_.PictureDrawn = true;
    // Blocks for whole seconds; a pause of zero skips the wait.
    if (pauseSeconds > 0) ticks::PauseWholeSeconds(pauseSeconds);
}

// A form closed with its close box after a refused "Выход" stored nothing: the results, the
// picture and what would be saved stay as they were, rather than being computed anew from data
// the form turned away.
void TForm1::SpeedButton2Click() {
    if (Form2) {
        if (Form2->exec() == QDialog::Accepted) {
            // Allows saving the data from now on.
            inputAccepted_ = true;
            ComputeInput(Form2->Entered());
            return;
        }
        if (Form2->Refused()) return;
    }
    // Cleared first, so a computation that fails leaves it false. Reached also when Form2 does not
    // exist, computing from dam_ as it stands.
    state_.CalcDone = false;
    Compute();
}

void TForm1::SpeedButton4Click() {
    if (!state_.CalcDone) {
        ShowWarning(this, QStringLiteral("Расчет не выполнен!"));
        return;
    }
    if (!Form3) return;
    // One check of a dam serves the picture, the strength window and the report alike.
    strengthMemory_.Follow(dam_);
    // A remembered successful check is handed to the picture, so the picture need not run one
    // again.
    if (strengthMemory_.check && strengthMemory_.check->ok) Form3->KeepCheck(strengthMemory_.check->overlay);
    // The connection exists only around Open and is removed right after it returns, so repeated
    // clicks do not pile up connections. Follow inside the slot drops the memory first if the dam
    // is no longer the remembered one.
    const QMetaObject::Connection kept = connect(Form3, &TForm3::FemChecked, this, [this](const FemRun::Outcome &o) {
        strengthMemory_.Follow(dam_);
        strengthMemory_.check = o;
    });
    Form3->Open();
    disconnect(kept);
}

void TForm1::SpeedButton3Click() {
    // Modal, when the window exists.
    if (Form4) Form4->exec();
}

void TForm1::SpeedButton1Click() { close(); }

// An arithmetic fault ends the computation here as the general error handler would: the
// fields keep their texts, CalcDone stays false, and the program goes on.
void TForm1::Compute() {
    try {
        ::Compute(dam_, res_, [this](const SeepageResults &r) {
            for (int i = 0; i < 5; ++i) {
                // The member pointer picks result i out of the results.
                const double value = r.*kShownResults[i].member;
                SetFittedText(Edits[i], QString::fromStdString(numtext::FormatFixed(value, 10, 3)));
                // The field rounds to three decimals; the tooltip keeps every digit.
                Edits[i]->setToolTip(QString::fromStdString(numtext::FullText(value)));
            }
            // An empty warning hides the banner.
            ShowPlausibility(QString::fromStdString(PlausibilityWarning(dam_, &r)));
        });
        state_.CalcDone = true;
    } catch (const SeepageError &e) {
        ShowError(this, QString::fromUtf8(e.what()));
    }
}

void TForm1::BuildMenu() {
    MenuBar = new QMenuBar(this);
    MenuBar->setObjectName("MenuBar");
    QMenu *file = MenuBar->addMenu(QStringLiteral("&Файл"));
    OpenAction = file->addAction(QStringLiteral("&Открыть данные…"), this, &TForm1::OpenDamFileClick);
    OpenAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    SaveAction = file->addAction(QStringLiteral("&Сохранить данные…"), this, &TForm1::SaveDamFileClick);
    SaveAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    ReportAction = file->addAction(QStringLiteral("О&тчет…"), this, &TForm1::ReportClick);
    ReportAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    RecentMenu = file->addMenu(QStringLiteral("Последние &файлы"));
    RecentMenu->setObjectName("RecentMenu");
    BuildRecentMenu();
    file->addSeparator();
    // Goes through the same path as the exit button, so both end with close().
    file->addAction(QStringLiteral("В&ыход"), this, &TForm1::SpeedButton1Click);
    QMenu *calc = MenuBar->addMenu(QStringLiteral("&Расчет"));
    InputAction = calc->addAction(QStringLiteral("&Ввод исходных данных…"), this, &TForm1::SpeedButton2Click);
    InputAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_I));
    PictureAction = calc->addAction(QStringLiteral("&График…"), this, &TForm1::SpeedButton4Click);
    PictureAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_G));
    StrengthAction = calc->addAction(QStringLiteral("&Фильтрационная прочность…"), this, &TForm1::StrengthClick);
    StrengthAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
    BuildVariantActions(calc);
    QMenu *help = MenuBar->addMenu(QStringLiteral("&Справка"));
    GuideAction = help->addAction(QStringLiteral("&Руководство пользователя"), this, &TForm1::GuideClick);
    GuideAction->setShortcut(QKeySequence(Qt::Key_F1));
    help->addAction(QStringLiteral("&О программе"), this, &TForm1::SpeedButton3Click);
    // Not in a menu, so that Ctrl+C works in the window whatever has the focus.
    CopyAction = new QAction(QStringLiteral("Копировать результаты"), this);
    CopyAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
    CopyAction->setShortcutContext(Qt::WindowShortcut);
    connect(CopyAction, &QAction::triggered, this, &TForm1::CopyResults);
    addAction(CopyAction);
    // Fixed width 582 at its own hinted height; the client area starts right below it.
    MenuBar->setGeometry(0, 0, 582, MenuBar->sizeHint().height());
}

namespace {

QFileDialog *ReportDialog(QWidget *parent, const QString &folder) {
    auto *dialog = new QFileDialog(parent, QStringLiteral("Сохранить отчет"), folder);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->setNameFilter(QStringLiteral("Отчет PDF (*.pdf)"));
    dialog->setDefaultSuffix(QStringLiteral("pdf"));
    // Qt's own dialog is needed because AddReportChoices adds rows to its grid layout, which a
    // native dialog lacks.
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    FileListTexts::Install(dialog);
    dialog->setObjectName("ReportDialog");
    // The suggested file name; the default suffix adds ".pdf" when the typed name has none.
    dialog->selectFile(QStringLiteral("Otchet.pdf"));
    return dialog;
}

// The report's own questions under the file dialog's fields, in its grid, so that one dialog asks
// everything; the widgets go with the dialog.
void AddReportChoices(QFileDialog *dialog, const TForm1::ReportChoice &choice) {
    auto *grid = qobject_cast<QGridLayout *>(dialog->layout());
    // Without a grid nothing is added. ReportChoicesOf then finds no fields and returns a default
    // ReportChoice, which ReportClick stores.
    if (!grid) return;
    // The report's rows go below the dialog's existing rows.
    int row = grid->rowCount();
    auto *object = new QLineEdit(choice.object, dialog);
    object->setObjectName("ReportObject");
    object->setPlaceholderText(QStringLiteral("наименование объекта"));
    grid->addWidget(new QLabel(QStringLiteral("Объект:"), dialog), row, 0);
    grid->addWidget(object, row++, 1);
    auto *author = new QLineEdit(choice.author, dialog);
    author->setObjectName("ReportAuthor");
    author->setPlaceholderText(QStringLiteral("фамилия и инициалы"));
    grid->addWidget(new QLabel(QStringLiteral("Исполнитель:"), dialog), row, 0);
    grid->addWidget(author, row++, 1);
    auto *check = new QCheckBox(QStringLiteral("С проверкой МКЭ: сетка фильтрации и фильтрационная прочность"), dialog);
    check->setObjectName("ReportWithCheck");
    check->setChecked(choice.withCheck);
    grid->addWidget(check, row, 1);
}

// Finds the fields by the object names AddReportChoices gave them; the texts are stored trimmed.
TForm1::ReportChoice ReportChoicesOf(const QFileDialog &dialog) {
    TForm1::ReportChoice choice;
    if (auto *object = dialog.findChild<QLineEdit *>("ReportObject")) choice.object = object->text().trimmed();
    if (auto *author = dialog.findChild<QLineEdit *>("ReportAuthor")) choice.author = author->text().trimmed();
    if (auto *check = dialog.findChild<QCheckBox *>("ReportWithCheck")) choice.withCheck = check->isChecked();
    return choice;
}

QFileDialog *DamFileDialog(QWidget *parent, bool save, const QString &folder) {
    auto *dialog = new QFileDialog(
        parent, save ? QStringLiteral("Сохранить данные плотины") : QStringLiteral("Открыть данные плотины"), folder);
    // The callers own the dialog through a unique_ptr, which deletes it when they return.
    dialog->setAttribute(Qt::WA_DeleteOnClose, false);
    dialog->setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog->setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    // Offers CSV data files and, as a fallback, all files.
    dialog->setNameFilters({QStringLiteral("Данные плотины (*.csv)"), QStringLiteral("Все файлы (*)")});
    dialog->setDefaultSuffix(QStringLiteral("csv"));
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    FileListTexts::Install(dialog);
    dialog->setObjectName(save ? "SaveDamDialog" : "OpenDamDialog");
    return dialog;
}

}  // namespace

void TForm1::OpenDamFileClick() {
    std::unique_ptr<QFileDialog> dialog(DamFileDialog(this, false, damFolder_));
    // Cancelling, or accepting with no file, changes nothing.
    if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty()) return;
    // This folder is shared with the save and report dialogs, so each of them opens where the last
    // one ended.
    damFolder_ = dialog->directory().absolutePath();
    OpenDamFile(dialog->selectedFiles().first());
}

void TForm1::SaveDamFileClick() {
    // Checked before the dialog, so the user is not asked for a name when nothing can be saved.
    if (!inputAccepted_) {
        ShowWarning(this, QStringLiteral("Исходные данные не введены: сохранять нечего!"));
        return;
    }
    std::unique_ptr<QFileDialog> dialog(DamFileDialog(this, true, damFolder_));
    if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty()) return;
    damFolder_ = dialog->directory().absolutePath();
    SaveDamFile(dialog->selectedFiles().first());
}

// QFile::encodeName gives the bytes the system uses for the name.
bool TForm1::OpenDamFile(const QString &path) { return OpenDamFile(path, QFile::encodeName(path).toStdString()); }

// The file is reached by the system's bytes of its name, which need not be valid UTF-8 (a name
// from another system's disk); the user reads `path`, where such bytes show as replacement marks.
bool TForm1::OpenDamFile(const QString &path, const std::string &systemPath) {
    // A pipe would hold the window until someone writes to it, and might never end.
    if (SpecialFile(systemPath)) {
        ShowWarning(this, NotRegularFileText(path));
        return false;
    }
    std::vector<DamFileRow> rows;
    // A returned problem is the reason reading failed; the file then changes nothing.
    if (const auto problem = ReadDamFileRows(systemPath, rows)) {
        ShowWarning(this, QStringLiteral("Не удалось открыть данные плотины из файла «%1»: %2!")
                              .arg(path, QString::fromStdString(*problem)));
        return false;
    }
    // A file of several rows is handled by OpenDamFileRows; a single-row file continues here.
    if (rows.size() > 1) return OpenDamFileRows(path, systemPath, rows);
    // The values as read are kept apart from the completed copy: Form2 and ComputeInput receive
    // them as read, while dam_ takes the copy that CompleteAndValidate completed.
    const DamParams read = rows.front().dam;
    DamParams checked = read;
    const InputCheck check = CompleteAndValidate(checked);
    if (check != InputCheck::Ok) {
        ShowWarning(this, QStringLiteral("Данные плотины из файла «%1» не приняты: %2")
                              .arg(path, QString::fromUtf8(InputCheckMessage(check))));
        return false;
    }
    // Nothing is changed before validation passes, so a refused file leaves the dam, the results
    // and the recent list as they were.
    dam_ = checked;
    inputAccepted_ = true;
    damFile_ = path;
    // The dam as it stands in the file; ReportHeader names the file only while dam_ still equals
    // it.
    damFileDam_ = checked;
    RememberFile(path, systemPath);
    if (Form2) Form2->OfferValues(read);
    ComputeInput(read);
    return true;
}

bool TForm1::SaveDamFile(const QString &path) {
    if (!inputAccepted_) {
        ShowWarning(this, QStringLiteral("Исходные данные не введены: сохранять нечего!"));
        return false;
    }
    // The dam goes out in the file text format, through the same whole-or-nothing write as the
    // other saves.
    if (!WriteDamText(path, DamFileText(dam_), QStringLiteral("Не удалось сохранить данные плотины в файл «%1»: %2!")))
        return false;
    damFile_ = path;
    damFileDam_ = dam_;
    RememberFile(path, path.toStdString());
    return true;
}

// A dam file written whole or not at all; the failure named with `failure` ("…«%1»: %2!").
bool TForm1::WriteDamText(const QString &path, const std::string &text, const QString &failure) {
    // Saving refuses a special file just as opening does.
    if (SpecialFile(path.toStdString())) {
        ShowWarning(this, NotRegularFileText(path));
        return false;
    }
    FileOut out;
    // All three steps must succeed, in this order; any failure falls through to the warning below.
    if (out.Open(path.toStdString()) && out.Write(text) && out.Commit()) return true;
    // The caller's message gets the path and the writer's own error text.
    ShowWarning(this, SaveFailureText(out, path, failure.arg(path, QString::fromStdString(out.Error()))));
    return false;
}

// One line per result, "caption<Tab>value", in the fields' order.
QString TForm1::ResultsText() const {
    QString text;
    for (int i = 0; i < 5; ++i)
        text += QString::fromUtf8(kShownResults[i].caption).trimmed() + QLatin1Char('\t') + Edits[i]->text().trimmed() +
                QLatin1Char('\n');
    return text;
}

void TForm1::CopyResults() { QApplication::clipboard()->setText(ResultsText()); }

// A read-only field keeps Ctrl+C for itself and copies nothing without a selection; the focus is
// always in one of them, so the window's own shortcut would never be reached. A field copies
// what the user selected in it, as any editor does; otherwise Ctrl+C copies the five results.
bool TForm1::eventFilter(QObject *watched, QEvent *event) {
    // Ignoring the override, and consuming it so the field never sees it, lets the variant key
    // reach its window shortcut instead of being taken by the line edit.
    if (event->type() == QEvent::ShortcutOverride && IsVariantKey(*static_cast<QKeyEvent *>(event))) {
        event->ignore();
        return true;
    }
    if (event->type() == QEvent::KeyPress) {
        auto *edit = qobject_cast<QLineEdit *>(watched);
        // With a selection, the event falls through and the field copies what the user selected.
        if (edit && static_cast<QKeyEvent *>(event)->matches(QKeySequence::Copy) && !edit->hasSelectedText()) {
            CopyResults();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Over the foot of the illustration, so that the window keeps its size and the results stay in
// view; shown only while the results shown are meaningless.
void TForm1::BuildPlausibilityBanner() {
    // A child of Panel1, so the banner lies over the illustration.
    PlausibilityBanner = new QLabel(Panel1);
    PlausibilityBanner->setObjectName("PlausibilityBanner");
    PlausibilityBanner->setWordWrap(true);
    PlausibilityBanner->setAutoFillBackground(true);
    PlausibilityBanner->setMargin(4);
    PlausibilityBanner->setIndent(0);
    PlausibilityBanner->setStyleSheet(QStringLiteral(
        "QLabel { background: #fff4ce; color: #8a1c00; border-top: 2px solid #d9822b; font-weight: bold; }"));
    PlausibilityBanner->hide();
}

void TForm1::ShowPlausibility(const QString &warning) {
    PlausibilityBanner->setText(QStringLiteral("⚠ ") + warning);
    PlausibilityBanner->setToolTip(warning);
    // Three pixels are left on each side. The height is what the wrapped text needs, capped to the
    // panel. For a 583 by 205 panel and a text needing 40 px, the banner is 577 wide and its top
    // sits at 205 − 3 − 40 = 162.
    const int width = Panel1->width() - 6;
    const int height = std::min(PlausibilityBanner->heightForWidth(width), Panel1->height() - 6);
    PlausibilityBanner->setGeometry(3, Panel1->height() - 3 - height, width, height);
    PlausibilityBanner->setVisible(!warning.isEmpty());
}

QString TForm1::PlausibilityText() const {
    // The tooltip holds the bare warning, without the mark; nothing is returned while the banner
    // is hidden.
    return PlausibilityBanner->isHidden() ? QString() : PlausibilityBanner->toolTip();
}

void TForm1::ReportClick() {
    if (!state_.CalcDone) {
        ShowWarning(this, QStringLiteral("Расчет не выполнен!"));
        return;
    }
    std::unique_ptr<QFileDialog> dialog(ReportDialog(this, damFolder_));
    // The fields are prefilled with the last choices.
    AddReportChoices(dialog.get(), ReportChoices);
    if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty()) return;
    damFolder_ = dialog->directory().absolutePath();
    // Stored before saving, so the next report dialog offers them even if this save fails.
    ReportChoices = ReportChoicesOf(*dialog);
    SaveReport(dialog->selectedFiles().first());
}

ReportOptions TForm1::ReportHeader() const {
    ReportOptions options;
    options.object = ReportChoices.object;
    options.author = ReportChoices.author;
    // The data file is named only while the dam still matches what was read from it or written to
    // it.
    if (!damFile_.isEmpty() && damFileDam_ && SameDam(*damFileDam_, dam_)) options.fileName = QFileInfo(damFile_).fileName();
    return options;
}

std::optional<FemRun::Outcome> TForm1::ReportCheck() {
    strengthMemory_.Follow(dam_);
    // A remembered outcome, a failed one too, is returned without running the check again.
    if (strengthMemory_.check) return strengthMemory_.check;
    // A 0..0 range makes a busy bar. The dialog shows at once, and neither closes nor resets on
    // its own, so only Finished or Cancel ends exec.
    QProgressDialog progress(QStringLiteral("Проверка МКЭ…"), QStringLiteral("Отменить"), 0, 0, this);
    progress.setObjectName("ReportCheckProgress");
    progress.setWindowTitle(QStringLiteral("Отчет"));
    progress.setMinimumDuration(0);
    progress.setAutoClose(false);
    progress.setAutoReset(false);
    std::optional<FemRun::Outcome> outcome;
    {
        FemRun run(dam_);
        // A finished run stores its outcome and accepts; Cancel rejects and leaves outcome empty.
        connect(&run, &FemRun::Finished, &progress, [&](const FemRun::Outcome &o) {
            outcome = o;
            progress.accept();
        });
        QTimer stage;
        connect(&stage, &QTimer::timeout, &progress, [&] {
            progress.setLabelText(QStringLiteral("Проверка МКЭ: ") + FemStageText(run.Progress(), state_.DecimalComma));
        });
        // Refreshes the stage text every 200 ms while the dialog runs.
        stage.start(200);
        progress.exec();
    }  // a cancelled run is abandoned here
    // Only a run that finished is remembered. After a cancel, nullopt is returned and SaveReport
    // writes nothing.
    if (outcome) strengthMemory_.check = outcome;
    return outcome;
}

bool TForm1::SaveReport(const QString &path) {
    if (!state_.CalcDone) {
        ShowWarning(this, QStringLiteral("Расчет не выполнен!"));
        return false;
    }
    if (SpecialFile(path.toStdString())) {
        ShowWarning(this, NotRegularFileText(path));
        return false;
    }
    ReportOptions options = ReportHeader();
    if (ReportChoices.withCheck) {
        const std::optional<FemRun::Outcome> check = ReportCheck();
        // A cancelled check writes no report and shows no message.
        if (!check) return false;
        if (check->ok) {
            options.fem = check->overlay;
            // The strength table uses the check's gradients and the options last chosen in the
            // strength window.
            options.strength = CheckStrength(dam_, check->gradients, strengthMemory_.options);
        } else {
            // A failed check still gives a report, without the check's parts.
            ShowWarning(this, QStringLiteral("Проверка МКЭ не выполнена: %1 Отчет записан без нее.").arg(check->error));
        }
    }
    const QByteArray pdf = DamReportPdf(dam_, res_, QDate::currentDate(), options);
    FileOut out;
    // An empty PDF counts as a failure, and the message then blames lack of memory.
    if (!pdf.isEmpty() && out.Open(path.toStdString()) &&
        out.Write(std::string_view(pdf.constData(), std::size_t(pdf.size()))) && out.Commit())
        return true;
    ShowWarning(this, SaveFailureText(out, path,
                                      QStringLiteral("Не удалось записать отчет в файл «%1»: %2!")
                                          .arg(path, pdf.isEmpty() ? QStringLiteral("недостаточно памяти")
                                                                   : QString::fromStdString(out.Error()))));
    return false;
}

// A name whose bytes are not the text shown (not valid UTF-8) could not be opened again from the
// list, so it is not listed.
void TForm1::RememberFile(const QString &path, const std::string &systemPath) {
    if (QFile::encodeName(path).toStdString() != systemPath) return;
    recent_.Add(path);
    BuildRecentMenu();
}

namespace {

// Long paths are shortened in the middle: the folder's start and the file's name stay readable.
constexpr int kRecentShownChars = 70;

// Each entry is numbered as an accelerator; longer paths are cut in the middle.
QString RecentCaption(int n, const QString &path) {
    QString shown = QDir::toNativeSeparators(path);
    if (shown.size() > kRecentShownChars) {
        // With a limit of 70, 34 characters are kept at each end, so a 100-character path shows as
        // 34 + "…" + 34 = 69 characters.
        const int keep = (kRecentShownChars - 1) / 2;
        shown = shown.left(keep) + QStringLiteral("…") + shown.right(keep);
    }
    // "&" would underline the next letter instead of showing itself.
    return QStringLiteral("&%1  %2").arg(n).arg(shown.replace(QLatin1Char('&'), QStringLiteral("&&")));
}

}  // namespace

// The menu's actions are made once and only relabelled: choosing one rebuilds the list while the
// action is still being triggered, and must not delete it under the menu that triggers it.
void TForm1::BuildRecentMenu() {
    // Built on the first call only: a placeholder at index 0, then kMaxFiles slots with shortcuts
    // Ctrl+1 and up. Slot i+1 stands for list entry i.
    if (RecentMenu->actions().isEmpty()) {
        RecentMenu->setToolTipsVisible(true);
        RecentMenu->addAction(QStringLiteral("Список пуст"))->setEnabled(false);
        for (int i = 0; i < RecentFiles::kMaxFiles; ++i) {
            QAction *action = RecentMenu->addAction(QString());
            action->setShortcut(QKeySequence(Qt::CTRL | Qt::Key(Qt::Key_1 + i)));
            // The path is read from the action's data when it is triggered, so relabelling changes
            // the file a slot opens without reconnecting it.
            connect(action, &QAction::triggered, this, [this, action] { OpenRecentFile(action->data().toString()); });
        }
    }
    const QList<QAction *> actions = RecentMenu->actions();
    const QStringList files = recent_.Files();
    // The placeholder shows only while the list is empty.
    actions[0]->setVisible(files.isEmpty());
    for (int i = 0; i < RecentFiles::kMaxFiles; ++i) {
        QAction *action = actions[i + 1];
        const bool listed = i < files.size();
        const QString path = listed ? files[i] : QString();
        action->setText(listed ? RecentCaption(i + 1, path) : QString());
        action->setToolTip(QDir::toNativeSeparators(path));
        action->setStatusTip(QDir::toNativeSeparators(path));
        action->setData(path);
        // Unused slots are hidden and disabled, so their shortcuts open nothing.
        action->setVisible(listed);
        action->setEnabled(listed);
    }
}

bool TForm1::OpenRecentFile(const QString &path) {
    if (!QFileInfo::exists(path)) {
        // The missing file leaves the list; the rebuild only relabels the slots.
        recent_.Remove(path);
        BuildRecentMenu();
        ShowWarning(this, QStringLiteral("Файл «%1» не найден: он удален из списка последних файлов.")
                              .arg(QDir::toNativeSeparators(path)));
        return false;
    }
    // A file that exists but is unreadable or refused stays in the list.
    return OpenDamFile(path);
}

void TForm1::GuideClick() {
    // Created once, non-modal and reused; later clicks just bring it to the front.
    if (!Guide) Guide = new GuideWindow(this);
    Guide->show();
    Guide->raise();
    Guide->activateWindow();
}

void TForm1::StrengthClick() {
    if (!state_.CalcDone) {
        ShowWarning(this, QStringLiteral("Расчет не выполнен!"));
        return;
    }
    // Lives on the stack for the modal run; strength_ points at it only while exec runs.
    StrengthWindow window(dam_, state_, strengthMemory_, this);
    strength_ = &window;
    // Started before exec, so the check runs while the window is shown. It does nothing when an
    // outcome for this dam is already remembered.
    window.StartCheck();
    window.exec();
    strength_ = nullptr;
}
