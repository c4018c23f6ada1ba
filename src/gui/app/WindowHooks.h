// Everything the window asks of a dialog or of the system, as hooks, so tests can
// script them and the program connects the real dialogs (StandardDialogs).
#pragma once

#include <QFont>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>
#include <optional>

#include "dialogs/ExportPictureDlg.h"
#include "analysis/ProfileReport.h"
#include "model/ProfileUnits.h"

namespace pravix {

// How the start-up hint closed.
struct THintAnswer {
    bool Accepted = false;       // closed with OK
    bool SelectClass = true;     // "Select sector class" rather than "New profile"
    bool DoNotShowAgain = false; // "Do not show this dialog again" ticked
};

// What the options dialog edits.
struct TOptionValues {
    long long InitialTableValue = 0;
    long double JumpTolerance = DefaultJumpTolerance;  // relative, as check's --tolerance
};

// An unset file, class, font or options hook counts as Cancel; unset splash, hint
// and about hooks show nothing.
struct TWindowHooks {
    std::function<QString(const QString& preset)> ChooseOpenFile;  // empty: cancelled
    std::function<QString(const QString& preset)> ChooseSaveFile;  // empty: cancelled
    std::function<bool(int& classIndex, int& pictureTab)> ChooseClass;  // true: OK
    std::function<std::optional<QFont>(const QFont& current)> ChooseFont;
    std::function<std::optional<TOptionValues>(const TOptionValues& current)> ShowOptions;
    std::function<std::optional<TProfileUnits>(const TProfileUnits& current)> ShowProfileSettings;
    std::function<QString(const QString& preset)> ChooseSamplesFile;  // empty: cancelled
    std::function<QString()> ChoosePointsFile;                         // empty: cancelled
    // Offered the current view and each view's size on screen.
    std::function<std::optional<TPictureRequest>(const TPictureRequest& preset, QSize sectorSize,
                                                 QSize profileSize)>
        ChoosePicture;
    std::function<void()> ShowAbout;
    std::function<void()> ShowSplash;
    std::function<THintAnswer()> ShowHint;
    // Starts a program without a shell and without waiting; false if it did not start.
    std::function<bool(const QString& program, const QStringList& arguments)> StartProcess;
    // Opens a file with the desktop's program for it (the browser for the manual).
    std::function<bool(const QUrl& url)> OpenUrl;
    // The running program's file; the manual is found from its folder.
    QString ProgramPath;
};

}  // namespace pravix
