// The window's controls by name, for the window's tests and benchmarks: the window
// keeps them to itself, and the program reaches them only through its commands.
#pragma once

#include "app/CAM.h"

namespace pravix {

// Holds references to the window's own members, not copies of the pointers, so a pointer the
// window changes later is seen here too. The window must outlive this object. The const applies to
// the pointers: a test cannot make one point elsewhere, but it can click, check or read the
// control behind it.
struct TCAMTestAccess {
    // Naming these members needs access to the window's private part, so this struct must stay a
    // friend of TCAM if they are private. Adding a control takes two entries, an initializer here
    // and a reference below. Keep both lists in the same order, since members are initialized in
    // the order of their declaration, whatever order is written here.
    explicit TCAMTestAccess(TCAM& window)
        : Pages(window.Pages),
          ToolBar1(window.ToolBar1),
          tbNew(window.tbNew),
          tbOpen(window.tbOpen),
          tbSave(window.tbSave),
          tbSetClass(window.tbSetClass),
          tbPrevious(window.tbPrevious),
          tbNext(window.tbNext),
          New1(window.New1),
          Open1(window.Open1),
          Save1(window.Save1),
          SaveAs1(window.SaveAs1),
          ExportSamples1(window.ExportSamples1),
          ExportPicture1(window.ExportPicture1),
          ImportPoints1(window.ImportPoints1),
          Exit1(window.Exit1),
          Undo1(window.Undo1),
          Redo1(window.Redo1),
          Copy1(window.Copy1),
          Paste1(window.Paste1),
          Setcurveclass1(window.Setcurveclass1),
          Next1(window.Next1),
          Previous1(window.Previous1),
          Delete1(window.Delete1),
          InsertBefore1(window.InsertBefore1),
          InsertAfter1(window.InsertAfter1),
          Duplicate1(window.Duplicate1),
          MoveUp1(window.MoveUp1),
          MoveDown1(window.MoveDown1),
          Zoomin1(window.Zoomin1),
          Zoomout1(window.Zoomout1),
          Zoomin2(window.Zoomin2),
          Zoomout2(window.Zoomout2),
          Fit1(window.Fit1),
          ActualSize1(window.ActualSize1),
          ProgramFont1(window.ProgramFont1),
          Hint1(window.Hint1),
          SplashScreen1(window.SplashScreen1),
          CompleteProgramList1(window.CompleteProgramList1),
          Options1(window.Options1),
          Help1(window.Help1),
          About1(window.About1),
          SectorMenu(window.SectorMenu),
          NextSector1(window.NextSector1),
          PreviousSector1(window.PreviousSector1),
          DeleteSector1(window.DeleteSector1),
          EditorArea(window.EditorArea),
          iconProfile(window.iconProfile),
          pnlSummary(window.pnlSummary),
          btnApply(window.btnApply),
          tbProfileFrame(window.tbProfileFrame),
          tbProfile(window.tbProfile),
          ProfileBox(window.ProfileBox),
          pcProfilePages(window.pcProfilePages),
          tsProgramList(window.tsProgramList),
          tsProfile(window.tsProfile),
          ProgramFile(window.ProgramFile),
          CompleteProfileBox(window.CompleteProfileBox),
          tsCharacteristics(window.tsCharacteristics),
          StatusBar1(window.StatusBar1),
          StatusPanels(window.StatusPanels),
          Views(window.Views) {}

    // Refers to the window's whole array, which has ProfileClassCount entries, so valid indexes
    // run from 0 to ProfileClassCount - 1.
    const std::array<TCurvePage*, ProfileClassCount>& Pages;
    // Each type from here on has to match the window's member exactly. With a base class pointer
    // in place of the declared one, the reference would need a converted temporary instead of the
    // member itself.
    QToolBar* const& ToolBar1;
    QAction* const& tbNew;
    QAction* const& tbOpen;
    QAction* const& tbSave;
    QAction* const& tbSetClass;
    QAction* const& tbPrevious;
    QAction* const& tbNext;
    QAction* const& New1;
    QAction* const& Open1;
    QAction* const& Save1;
    QAction* const& SaveAs1;
    QAction* const& ExportSamples1;
    QAction* const& ExportPicture1;
    QAction* const& ImportPoints1;
    QAction* const& Exit1;
    QAction* const& Undo1;
    QAction* const& Redo1;
    QAction* const& Copy1;
    QAction* const& Paste1;
    QAction* const& Setcurveclass1;
    QAction* const& Next1;
    QAction* const& Previous1;
    QAction* const& Delete1;
    QAction* const& InsertBefore1;
    QAction* const& InsertAfter1;
    QAction* const& Duplicate1;
    QAction* const& MoveUp1;
    QAction* const& MoveDown1;
    QAction* const& Zoomin1;
    QAction* const& Zoomout1;
    QAction* const& Zoomin2;
    QAction* const& Zoomout2;
    QAction* const& Fit1;
    QAction* const& ActualSize1;
    QAction* const& ProgramFont1;
    QAction* const& Hint1;
    QAction* const& SplashScreen1;
    QAction* const& CompleteProgramList1;
    QAction* const& Options1;
    QAction* const& Help1;
    QAction* const& About1;
    QMenu* const& SectorMenu;
    QAction* const& NextSector1;
    QAction* const& PreviousSector1;
    QAction* const& DeleteSector1;
    QWidget* const& EditorArea;
    QLabel* const& iconProfile;
    QLabel* const& pnlSummary;
    QPushButton* const& btnApply;
    QWidget* const& tbProfileFrame;
    QTabBar* const& tbProfile;
    TPaintBox* const& ProfileBox;
    QTabWidget* const& pcProfilePages;
    QWidget* const& tsProgramList;
    QWidget* const& tsProfile;
    TProgramListing* const& ProgramFile;
    TPaintBox* const& CompleteProfileBox;
    TCharacteristicsPage* const& tsCharacteristics;
    QStatusBar* const& StatusBar1;
    // The size is part of the type, so a change in the window's number of status panels must be
    // repeated here; valid indexes are 0 to 5.
    const std::array<QLabel*, 6>& StatusPanels;
    TProfileViews* const& Views;
};

// Builds the set of references anew on each call, which costs little and changes nothing in the
// window. A call such as Controls(*Cam).Hint1->isChecked() is sound because the temporary lasts
// until the end of the full expression, and the control itself belongs to the window.
inline TCAMTestAccess Controls(TCAM& window) { return TCAMTestAccess(window); }

}  // namespace pravix
