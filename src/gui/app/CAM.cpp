#include "app/CAM.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QShowEvent>
#include <QSizeGrip>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QPushButton>
#include <QScrollArea>
#include <QStatusBar>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QUrl>
#include <QUndoStack>
#include <QVBoxLayout>
#include <algorithm>
#include <exception>
#include <new>

#include "app/CharacteristicsPage.h"
#include "app/PaintBox.h"
#include "app/ProfileViews.h"
#include "app/ProgramListing.h"
#include "app/ViewExport.h"
#include "document/FileAccess.h"
#include "document/PointImport.h"
#include "views/CompleteProfile.h"
#include "text/FormatGeneral.h"
#include "dialogs/ClassPictures.h"
#include "views/ViewNavigation.h"
#include "dialogs/ProgramArt.h"
#include "editors/CurvePages.h"
#include "text/Conversion.h"
#include "curves/SectorChecks.h"
#include "qtplatform/QtPrompts.h"

namespace pravix {

namespace {

constexpr const char* ErrorCaption = "Pravix";
constexpr const char* ClassChooserCaption = "Curve class";

std::string ToStd(const QString& s) { return s.toStdString(); }

TPrompts& PromptsOrOwn(TPrompts* prompts, std::unique_ptr<TPrompts>& own) {
    if (prompts) return *prompts;
    own = std::make_unique<TQtPrompts>();
    return *own;
}

}  // namespace

TCAM::TCAM(TSettingsStore& settings, TPrompts* prompts, QWidget* parent)
    : QMainWindow(parent),
      Prompts(PromptsOrOwn(prompts, OwnPrompts)),
      Settings(settings),
      Doc(Prompts) {
    if (auto* qtPrompts = dynamic_cast<TQtPrompts*>(OwnPrompts.get())) qtPrompts->SetParent(this);
    setObjectName("CAM");
    setWindowTitle("VEV evavazu durudizid");
    setMinimumSize(671, 553);
    setAttribute(Qt::WA_AlwaysShowToolTips);
    setWindowIcon(QIcon(QPixmap::fromImage(DrawProgramIcon(32))));
    ProgramPath = QCoreApplication::applicationFilePath();
    StartProcess = [](const QString& program, const QStringList& arguments) {
        return QProcess::startDetached(program, arguments);
    };
    OpenUrl = [](const QUrl& url) { return QDesktopServices::openUrl(url); };
    connect(&Doc, &TProfileDocument::FileNameChanged, this, [this] { UpdateTitle(); });
    for (auto signal : {&TProfileDocument::Changed, &TProfileDocument::Applied})
        connect(&Doc, signal, this, [this] { UpdateModified(); });
    connect(&Doc, &TProfileDocument::Saved, this, [this] { UpdateModified(); });
    FormCreate();
    // The status panels take more than the design width in most fonts; below their
    // sum they would be drawn over one another. The size grip joins them only once
    // the window is shown unmaximised, so its room is kept from the start.
    int panelsWidth = StatusBar1->minimumSizeHint().width();
    if (const auto* grip = StatusBar1->findChild<QSizeGrip*>(); grip && grip->isHidden())
        panelsWidth += grip->sizeHint().width() + std::max(0, StatusBar1->layout()->spacing());
    setMinimumWidth(std::max(minimumWidth(), panelsWidth));
    qApp->installEventFilter(this);
}

TCAM::~TCAM() {
    qApp->removeEventFilter(this);
    // The history goes with the document, once this is no longer a window: its last
    // signals must not reach the menu texts written through `this`.
    disconnect(&Doc.UndoStack(), nullptr, nullptr, nullptr);
    // The pages hold the laws and the sectors, which die with the members, before
    // Qt would get round to deleting the child widgets: the widgets go first.
    Doc.Profile.Laws.PointAt(nullptr);
    delete takeCentralWidget();
    Pages.fill(nullptr);
}

void TCAM::FormCreate() {
    CreateActions();
    CreateMenus();
    CreateToolBar();
    CreateLayout();
    CreateStatusBar();
    CreateViews();
    ReadSettings();

    // No file yet.
    UpdateTitle();
    View.Tab = TViewTab::Speed;

    Doc.ShowState = [this](const TProfileState& state) { RestoreState(state); };
    // The pages follow the current sector wherever a command moves it.
    auto previous = Doc.Profile.Sectors.OnCurrentChanged;
    Doc.Profile.Sectors.OnCurrentChanged = [this, previous](TSector* sector) {
        if (previous) previous(sector);
        Doc.Profile.Laws.PointAt(sector);
    };
    CreatePages();
    ShowFirstSector();
}

void TCAM::CreateViews() {
    Views = new TProfileViews(Doc, *this, View, *ProfileBox, *CompleteProfileBox, *SectorMenu,
                              this);
    const auto zoomBy = [this](QAction* action, TViewBinding& view, TProfileViews::TZoomKind kind) {
        connect(action, &QAction::triggered, Views, [this, &view, kind] { Views->Zoom(view, kind); });
    };
    zoomBy(Zoomin1, Views->Sector, TProfileViews::TZoomKind::In);
    zoomBy(Zoomout1, Views->Sector, TProfileViews::TZoomKind::Out);
    zoomBy(Zoomin2, Views->Complete, TProfileViews::TZoomKind::In);
    zoomBy(Zoomout2, Views->Complete, TProfileViews::TZoomKind::Out);
    connect(Fit1, &QAction::triggered, Views, [this] { Views->Fit(); });
    connect(ActualSize1, &QAction::triggered, Views, [this] { Views->ActualSize(); });
}

void TCAM::ReadSettings() {
    // The settings and the check marks they give, without writing them back.
    ShowSplashFlag = Settings.ReadFlag(settings::SplashScreen, settings::SplashScreenDefault);
    ShowHintFlag = Settings.ReadFlag(settings::Hint, settings::HintDefault);
    Doc.Profile.CompleteList =
        Settings.ReadFlag(settings::CompleteProgramList, settings::CompleteProgramListDefault);
    Hint1->setChecked(ShowHintFlag);
    SplashScreen1->setChecked(ShowSplashFlag);
    CompleteProgramList1->setChecked(Doc.Profile.CompleteList);
}

void TCAM::CreatePages() {
    // One page per class, hidden, in class order.
    auto* editorLayout = static_cast<QVBoxLayout*>(EditorArea->layout());
    for (int i = 0; i < ProfileClassCount; ++i) {
        TCurvePage* page = CreateCurvePage(i, Doc.Profile.Laws[i], Prompts, EditorArea);
        page->hide();
        page->SummaryPanel = pnlSummary;
        editorLayout->addWidget(page);
        connect(page, &TCurvePage::RepaintRequested, this, [this] {
            if (ProfileBox) ProfileBox->update();
        });
        page->WatchUserEdits();
        connect(page, &TCurvePage::Edited, this,
                [this](const QString& action) { Doc.RecordStep(action.toStdString()); });
        connect(page, &TCurvePage::ClipboardActiveChanged, this, [this](bool active) {
            // The focus may have gone straight to the listing, which has these too.
            const bool enabled = active || ProgramFile->hasFocus();
            Copy1->setEnabled(enabled);
            Paste1->setEnabled(enabled);
        });
        Pages[i] = page;
    }
}

void TCAM::ShowFirstSector() {
    // The first sector (unless the profile came with one).
    if (Doc.Profile.Sectors.SectorCount == 0) Doc.Profile.Sectors.InsertSectorAfter();
    Doc.Profile.PrepareAllSectors();
    Doc.Profile.Laws.PointAt(Doc.Profile.Sectors.Current);

    // Its page and picture.
    SwitchEditor(-1, CurrentClass());

    // Status bar, page contents, sector view.
    RefreshSectorView();
    // The first listing is there from the start, not only after the first Apply.
    btnApplyClick();
    Doc.Profile.MarkSaved();
    Doc.ClearHistory();
    Created = true;
    UpdateModified();
}

int TCAM::CurrentClass() const {
    const TSectorList* current = Doc.Profile.Sectors.Current;
    if (!current) return pcSin;
    return ClassIndexOf(current->ProfileClass);
}

TCurvePage* TCAM::VisiblePage() const {
    return (VisibleClass >= 0 && VisibleClass < ProfileClassCount) ? Pages[VisibleClass] : nullptr;
}

void TCAM::SwitchEditor(int oldClass, int newClass) {
    newClass = ClassIndexOf(newClass);
    Pages[newClass]->show();
    if (oldClass >= 0 && oldClass < ProfileClassCount && oldClass != newClass)
        Pages[oldClass]->hide();
    // A page shown by an earlier, interrupted switch must not stay beside this one.
    for (int i = 0; i < ProfileClassCount; ++i)
        if (i != newClass && !Pages[i]->isHidden()) Pages[i]->hide();
    VisibleClass = newClass;
    iconProfile->clear();
    iconProfile->setPixmap(ClassPicture(newClass, TDerivative::Position));
}

void TCAM::SyncEditor() {
    if (VisibleClass != CurrentClass()) SwitchEditor(VisibleClass, CurrentClass());
}

void TCAM::RefreshSectorView() {
    {
        const QSignalBlocker block(tbProfile);
        tbProfile->setCurrentIndex(TabIndexOf(View.Tab));
    }
    const TSectors& s = Doc.Profile.Sectors;
    const auto texts =
        StatusTexts(s.CurrentNumber, s.SectorCount, View.SectorZoom, View.ProfileZoom);
    for (std::size_t i = 0; i < texts.size(); ++i)
        StatusPanels[i]->setText(QString::fromStdString(texts[i]));
    Doc.Profile.Laws.PointAt(Doc.Profile.Sectors.Current);
    if (TCurvePage* page = VisiblePage(); page && Doc.Profile.Sectors.Current) page->ShowSector();
    ProfileBox->update();
}

void TCAM::ShowCurrentSector() {
    SyncEditor();
    RefreshSectorView();
    btnApplyClick();
}

void TCAM::btnApplyClick() { ListProfile(true); }

void TCAM::ListProfile(bool update) {
    ProfileBox->update();
    ProgramFile->Clear();
    try {
        Doc.Profile.Apply(*ProgramFile, update);
    } catch (const std::bad_alloc&) {
        // What was listed before memory ran out would only be more to put on screen.
        ProgramFile->Clear();
        ShowError(OutOfMemoryText);
    } catch (const std::exception& e) {
        ShowError(e.what());
    }
    ProgramFile->Sync();
    ListedPrint = Doc.Profile.Fingerprint();
    if (TCurvePage* page = VisiblePage()) page->SectorApplied();
    Doc.NoteApplied();
}

void TCAM::UpdateTitle() {
    setWindowTitle(QString(TitlePrefix) + Doc.FileName() + "[*]");
    UpdateModified();
}

void TCAM::UpdateModified() {
    // Before the first sector exists there is nothing to compare with what was saved.
    if (!Created) return;
    setWindowModified(Doc.Profile.SeemsModified() || Doc.Profile.HasUnappliedPoints());
}

void TCAM::UpdateModifiedWhenSavedKnown() {
    UpdateModified();
    if (Doc.Profile.SavedSectionPending())
        QTimer::singleShot(20, this, [this] {
            if (Doc.Profile.SavedSectionPending())
                UpdateModifiedWhenSavedKnown();
            else
                UpdateModified();
        });
}

void TCAM::TakePendingEdits() {
    // The file and the exports must hold what the views and the listing show, so
    // what was typed is applied first, as the Apply button would.
    FinishEditing();
    const bool points = Doc.Profile.HasUnappliedPoints();
    // Nothing typed since the last listing: a second Apply would only repeat its messages.
    if (!points && Doc.Profile.Fingerprint() == ListedPrint) return;
    if (points) Doc.Profile.ApplyUnappliedPoints();
    btnApplyClick();
    Doc.RecordStep("Apply");
}

void TCAM::ShowError(const std::string& text) { Prompts.ShowError(text, ErrorCaption); }

void TCAM::FinishEditing() {
    // A value typed into the page but not yet left belongs to the sector it was
    // typed for, before a command moves on, saves or throws the profile away.
    if (TCurvePage* page = VisiblePage()) page->FinishEditing();
    Doc.RecordStep();
}

void TCAM::RestoreState(const TProfileState& state) {
    // Text typed but not entered goes, before it could be taken for a restored sector
    // when its page is hidden.
    if (TCurvePage* page = VisiblePage(); page && Doc.Profile.Sectors.Current) page->ShowSector();
    Doc.TakeState(state);
    SyncEditor();
    RefreshSectorView();
    // Listed without Update: that would apply the points the state holds unapplied.
    ListProfile(false);
}

void TCAM::UndoClick() {
    if (Doc.UndoStack().canUndo()) Doc.UndoStack().undo();
}

void TCAM::RedoClick() {
    if (Doc.UndoStack().canRedo()) Doc.UndoStack().redo();
}

bool TCAM::eventFilter(QObject* watched, QEvent* event) {
    // In an edit, the undo and redo keys act on the text typed into it while it has
    // any to undo or redo, and on the profile once it has not.
    const QEvent::Type type = event->type();
    auto* edit = qobject_cast<QLineEdit*>(watched);
    if ((type == QEvent::ShortcutOverride || type == QEvent::KeyPress) && edit &&
        !edit->isReadOnly() && edit->window() == this) {
        const QKeySequence key(static_cast<QKeyEvent*>(event)->keyCombination());
        const bool undo = Undo1->shortcuts().contains(key);
        const bool redo = Redo1->shortcuts().contains(key);
        if (undo || redo) {
            const bool own = undo ? edit->isUndoAvailable() : edit->isRedoAvailable();
            if (type == QEvent::ShortcutOverride) {
                // Accepted, the key goes to the edit; ignored, to the window's action.
                event->setAccepted(own);
                return true;
            }
            // Not every such key is a binding of the edit's own (Ctrl+Y on X11).
            if (own) {
                if (undo)
                    edit->undo();
                else
                    edit->redo();
            }
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

bool TCAM::ConfirmDiscard() {
    FinishEditing();
    // Points typed but not applied count, in whichever sector they were kept.
    const bool unapplied = Doc.Profile.HasUnappliedPoints();
    if (!Doc.Profile.IsModified() && !unapplied) return true;
    switch (Prompts.Ask(ToStd("Save changes to " + Doc.FileName() + "?"), ErrorCaption,
                        TPromptButtons::YesNoCancel, TPromptResult::Yes)) {
        case TPromptResult::Yes:
            // The changes the user means include the points typed but not applied.
            if (unapplied) {
                Doc.Profile.ApplyUnappliedPoints();
                btnApplyClick();
                Doc.RecordStep("Apply");
            }
            return SaveClick();
        case TPromptResult::No: return true;
        default: return false;
    }
}

void TCAM::NewProfile() {
    Doc.ForgetLosses();
    const int oldClass = CurrentClass();
    const TViewTab view = View.Tab;
    Doc.Profile.New();
    if (Doc.Profile.Sectors.Current) Doc.Profile.Sectors.Current->ProfileClass = oldClass;
    View.Tab = view;
    {
        const QSignalBlocker block(tbProfile);
        tbProfile->setCurrentIndex(TabIndexOf(View.Tab));
    }
    SyncEditor();
    if (TCurvePage* page = VisiblePage()) page->FillAxisLists();
    ProfileBox->update();
    RefreshSectorView();
    btnApplyClick();
}

void TCAM::NewClick() {
    if (!ConfirmDiscard()) return;
    NewProfile();
    Doc.Profile.MarkSaved();
    Doc.ClearHistory();
    Doc.StartAnew();
    UpdateModified();
}

void TCAM::OpenClick() {
    if (!ConfirmDiscard()) return;
    if (!ChooseOpenFile) return;
    const QString name = ChooseOpenFile(Doc.HasFileName() ? Doc.FileName() : QString());
    if (name.isEmpty()) return;
    OpenFile(name);
}

bool TCAM::OpenFile(const QString& fileName) {
    bool loaded = false;
    bool replaced = true;  // the profile is another one, whose history starts here
    try {
        Doc.ForgetLosses();
        const TOpenResult result = Doc.Profile.Open(ToStd(fileName));
        if (Doc.Profile.LastOpen.LostSectors()) Doc.NoteLossyFile(fileName);
        if (result == TOpenResult::NoValidSectors) {
            Prompts.ShowMessage(NoValidSectorsText, LoadFileCaption);
        } else {
            Doc.SetFileName(fileName);
            if (Doc.Profile.Sectors.CurrentNumber != 1) Doc.Profile.Sectors.MoveTo(1);
            loaded = true;
        }
        Doc.Profile.MarkSavedAhead();
    } catch (const TFileError& e) {
        ShowError("Cannot open \"" + ControlCharactersShown(e.FileName) + "\": " + e.Reason);
        replaced = false;
    } catch (const std::exception& e) {
        // A malformed value: the sectors read before it stay. They are neither the
        // file they came from nor the one shown before, so they keep no name a
        // plain Save could overwrite, and they count as unsaved. The message says
        // so, lest the part be taken for the whole file.
        std::string text = ToStd(fileName) + ": " + ErrorText(e);
        if (dynamic_cast<const TConversionError*>(&e)) {
            const int read = Doc.Profile.LastOpen.SectorsRead;
            text += "\nReading stopped there: " + std::to_string(read) +
                    (read == 1 ? " sector was" : " sectors were") +
                    " read before it. The profile is untitled now, so that saving it cannot "
                    "overwrite the file with a part of it.";
        }
        ShowError(text);
        Doc.ForgetFileName();
        Doc.Profile.KeepSavedSection(std::nullopt);
    }
    // The file may be the wreck of a save that was cut off: the user decides.
    if (replaced) {
        const std::string notice = RecoveryNotice(ToStd(fileName), Doc.Profile.RecoveryFiles);
        if (!notice.empty()) Prompts.ShowMessage(ControlCharactersShown(notice), LoadFileCaption);
    }
    if (Doc.Profile.Sectors.SectorCount == 0) Doc.Profile.Sectors.InsertSectorAfter();
    Doc.Profile.PrepareAllSectors();
    // Another profile's shift would show some other part of this one, or none.
    if (replaced) {
        Fit(View.SectorZoom);
        Fit(View.ProfileZoom);
    }
    ShowCurrentSector();
    if (replaced)
        Doc.ClearHistory();
    else
        Doc.RecordStep();
    UpdateModifiedWhenSavedKnown();
    return loaded;
}

bool TCAM::SaveClick() {
    TakePendingEdits();
    if (!Doc.HasFileName()) return SaveAsClick();
    if (Doc.ReplaceNeedsConsent()) {
        // After New the name is only where the profile would go: the file still
        // holds another profile, which a plain Save must not replace unasked.
        switch (Prompts.Ask(ToStd("Replace the profile in " + Doc.FileName() + "?"), ErrorCaption,
                            TPromptButtons::YesNoCancel, TPromptResult::No)) {
            case TPromptResult::Yes: break;
            case TPromptResult::No: return SaveAsClick();
            default: return false;
        }
    }
    if (!Doc.SaveTo(Doc.FileName())) return false;
    Doc.ReplaceConsented();
    return true;
}

bool TCAM::SaveAsClick() {
    TakePendingEdits();
    if (!ChooseSaveFile) return false;
    const QString name = ChooseSaveFile(Doc.FileName());
    if (name.isEmpty()) return false;
    // A new file takes the user's own program around the section along.
    if (!Doc.SaveTo(name, Doc.HasFileName() ? Doc.FileName() : QString())) return false;
    Doc.SetFileName(name);
    return true;
}

void TCAM::ExitClick() { close(); }

void TCAM::closeEvent(QCloseEvent* event) {
    if (ConfirmDiscard())
        event->accept();
    else
        event->ignore();
}

bool TCAM::event(QEvent* e) {
    if (e->type() == QEvent::WindowActivate && (ShowSplashFlag || ShowHintFlag))
        // After the activation is through, so a modal hint does not nest inside it.
        QMetaObject::invokeMethod(this, &TCAM::FormActivate, Qt::QueuedConnection);
    return QMainWindow::event(e);
}

void TCAM::showEvent(QShowEvent* e) {
    QMainWindow::showEvent(e);
    // Without a window manager no window is ever activated; the start-up splash
    // and hint must not depend on one. They still come at most once.
    if (!EverShown) {
        EverShown = true;
        QMetaObject::invokeMethod(this, &TCAM::FormActivate, Qt::QueuedConnection);
    }
}

void TCAM::FormActivate() {
    if (ShowSplashFlag) {
        ShowSplashFlag = false;
        if (ShowSplash) ShowSplash();
    }
    if (ShowHintFlag) {
        ShowHintFlag = false;
        if (ShowHint) {
            const THintAnswer answer = ShowHint();
            if (answer.Accepted && answer.SelectClass) Setcurveclass1Click();
            // Only later starts are spared the hint; this run's check mark stays.
            if (answer.DoNotShowAgain) Settings.WriteFlag(settings::Hint, false);
        }
    }
}

void TCAM::Setcurveclass1Click() {
    FinishEditing();
    int chosenClass = CurrentClass();
    int tab = TabIndexOf(View.Tab);
    if (ChooseClass && ChooseClass(chosenClass, tab) && Doc.Profile.Sectors.Current) {
        // A chooser closed without a selection keeps the class it was given.
        if (chosenClass < 0 || chosenClass >= ProfileClassCount) chosenClass = CurrentClass();
        // Listing would refuse the sector the chooser made; refused here, the
        // sector keeps the class it had and nothing else changes either.
        if (IsClosedFormDwell(*Doc.Profile.Sectors.Current, chosenClass)) {
            Prompts.ShowMessage(DwellRefusal(Doc.Profile.Sectors.CurrentNumber), ClassChooserCaption);
            return;
        }
        if (chosenClass != CurrentClass()) SwitchEditor(CurrentClass(), chosenClass);
        Doc.Profile.Sectors.Current->ProfileClass = chosenClass;
        // The chooser's pictures show position, speed and acceleration.
        if (tab >= 0 && tab <= TabIndexOf(TViewTab::Acceleration)) View.Tab = ViewTabAt(tab);
    }
    ShowCurrentSector();
    Doc.RecordStep("Set curve class");
}

void TCAM::NextClick() { StepSector(TStep::Next); }

void TCAM::PreviousClick() { StepSector(TStep::Previous); }

void TCAM::StepSector(TStep step) {
    FinishEditing();
    TSectors& s = Doc.Profile.Sectors;
    if (!(step == TStep::Next ? s.MoveNext() : s.MovePrevious())) {
        // Stepping past the end is almost always meant to make the next sector.
        if (Prompts.Ask("This Sector does not exist. Create?", "Create new Sector",
                        TPromptButtons::YesNo, TPromptResult::Yes) != TPromptResult::Yes)
            return;
        // A full list says so and leaves the current sector.
        if (step == TStep::Next)
            s.InsertSectorAfter();
        else
            s.InsertSectorBefore();
    }
    ShowCurrentSector();
    Doc.RecordStep();  // an inserted sector, or points kept unapplied in the one shown now
}

void TCAM::ChangeSectors(TSectorChange change) {
    FinishEditing();
    // In the order of TSectorChange: the step's name and what it does to the list.
    static const struct {
        const char* Name;
        bool (TSectors::*Run)();
    } changes[] = {{"Insert sector", &TSectors::InsertSectorBefore},
                   {"Insert sector", &TSectors::InsertSectorAfter},
                   {"Duplicate sector", &TSectors::DuplicateCurrentSector},
                   {"Move sector up", &TSectors::MoveCurrentUp},
                   {"Move sector down", &TSectors::MoveCurrentDown}};
    const auto& c = changes[static_cast<int>(change)];
    if (!(Doc.Profile.Sectors.*c.Run)()) return;
    // A copy or a moved sector is solved afresh from its own points.
    Doc.Profile.PrepareAllSectors();
    ShowCurrentSector();
    Doc.RecordStep(c.Name);
}

void TCAM::DeleteClick() {
    FinishEditing();
    if (Prompts.Ask("You are about to delete this sector. Are you sure", "Delete Sector",
                    TPromptButtons::YesNo, TPromptResult::No) != TPromptResult::Yes)
        return;
    TSectors& s = Doc.Profile.Sectors;
    if (s.SectorCount <= 1) {
        // Still an edit of the document: a later Exit asks before it is lost.
        NewProfile();
    } else {
        s.DeleteCurrentSector();
        ShowCurrentSector();
    }
    Doc.RecordStep("Delete sector");
}

void TCAM::CopyClick() {
    if (TCurvePage* page = VisiblePage(); page && page->ClipboardActive()) {
        page->ClipboardCopy();
        return;
    }
    if (ProgramFile->hasFocus() || Copy1->isEnabled()) ProgramFile->copy();
}

void TCAM::PasteClick() {
    if (TCurvePage* page = VisiblePage(); page && page->ClipboardActive()) {
        page->ClipboardPaste();
        return;
    }
    // The listing is read-only: asking it to paste leaves its text as it is.
    if (ProgramFile->hasFocus() || Paste1->isEnabled()) ProgramFile->paste();
}

void TCAM::Hint1Click() { Hint1->trigger(); }
void TCAM::SplashScreen1Click() { SplashScreen1->trigger(); }
void TCAM::CompleteProgramList1Click() { CompleteProgramList1->trigger(); }

void TCAM::ProgramFont1Click() {
    if (!ChooseFont) return;
    if (const auto font = ChooseFont(ProgramFile->font())) ProgramFile->setFont(*font);
}

void TCAM::Options1Click() {
    if (!ShowOptions) return;
    const auto values = ShowOptions({Doc.Profile.InitialTableValue, Doc.JumpTolerance()});
    if (!values) return;
    Doc.Profile.InitialTableValue = values->InitialTableValue;
    Doc.RecordStep("Initial table value");
    if (values->JumpTolerance != Doc.JumpTolerance()) {
        Doc.SetJumpTolerance(values->JumpTolerance);
        tsCharacteristics->Refresh();
        CompleteProfileBox->update();
    }
}

void TCAM::ProfileSettings1Click() {
    if (!ShowProfileSettings) return;
    FinishEditing();
    const auto units = ShowProfileSettings(Doc.Profile.Units);
    if (!units || *units == Doc.Profile.Units) return;
    Doc.Profile.Units = *units;
    // The listing holds the units line, and every figure and axis follows the units.
    ListProfile(false);
    Doc.RecordStep("Profile settings");
    CompleteProfileBox->update();
}

bool TCAM::ExportSamples1Click() {
    TakePendingEdits();
    return ExportSamples(Doc, ChooseSamplesFile);
}

bool TCAM::ExportPicture1Click() {
    TakePendingEdits();
    return ExportPicture(Doc, *Views, pcProfilePages->currentWidget() == tsProfile, ChoosePicture);
}

bool TCAM::ImportPointsClick() {
    FinishEditing();
    if (!ChoosePointsFile) return false;
    const QString name = ChoosePointsFile();
    if (name.isEmpty()) return false;
    return ImportPoints(name);
}

bool TCAM::ImportPoints(const QString& fileName) {
    const std::string file = ToStd(fileName);
    TPointImport import;
    try {
        std::string text;
        ReadWholeFile(file, text);
        import = ReadPointsCsv(text);
    } catch (const TFileError& e) {
        ShowError("Cannot import \"" + ControlCharactersShown(e.FileName) + "\": " + e.Reason);
        return false;
    }
    if (!import.Ok()) {
        ShowError("Cannot import \"" + ControlCharactersShown(file) + "\": " + import.Error);
        return false;
    }
    TSectors& s = Doc.Profile.Sectors;
    if (!s.InsertSectorAfter()) return false;
    MakePiecewiseSector(*s.Current, std::move(import.Points));
    Doc.Profile.PrepareAllSectors(&Prompts);
    ShowCurrentSector();
    Doc.RecordStep("Import points");
    return true;
}

QStringList TCAM::ManualPaths(const QString& programPath) {
    const int slash = programPath.lastIndexOf('/');
    const QString folder = slash < 0 ? QString() : programPath.left(slash + 1);
    return {folder + "../share/doc/pravix/" + HelpFileName, folder + "doc/" + HelpFileName};
}

void TCAM::Help1Click() {
    const QStringList candidates = ManualPaths(ProgramPath);
    QString path;
    for (const QString& c : candidates)
        if (QFileInfo(c).isFile()) {
            path = QFileInfo(c).absoluteFilePath();
            break;
        }
    if (path.isEmpty()) {
        const QString expected = QFileInfo(candidates.front()).absoluteFilePath();
        Prompts.AskError(ToStd("File \"" + expected + "\" does not exist"), ErrorCaption,
                    TPromptButtons::OkCancel, TPromptResult::Ok);
        return;
    }
    // A viewer of the user's own choice, when set, gets the page as one argument;
    // otherwise the desktop's browser shows it.
    if (const auto command = Settings.ReadString(settings::HelpViewer)) {
        QStringList arguments = QProcess::splitCommand(QString::fromStdString(*command));
        if (!arguments.isEmpty()) {
            const QString program = arguments.takeFirst();
            arguments << path;
            if (!StartProcess || !StartProcess(program, arguments))
                ShowError(ToStd("The help viewer \"" + program + "\" could not be started"));
            return;
        }
    }
    if (!OpenUrl || !OpenUrl(QUrl::fromLocalFile(path)))
        ShowError(ToStd("The manual \"" + path + "\" could not be opened in the browser"));
}

void TCAM::About1Click() {
    if (ShowAbout) ShowAbout();
}

}  // namespace pravix
