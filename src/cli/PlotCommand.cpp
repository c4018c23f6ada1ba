// plot: the sector view or the complete profile drawn into a PNG or SVG picture by
// the same code the window paints with, on Qt's offscreen platform.
#include <QFile>
#include <QGuiApplication>
#include <QPainter>
#include <QString>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>

#include "Commands.h"
#include "views/CompleteProfile.h"
#include "views/ProfilePictures.h"
#include "qtplatform/PictureFile.h"
#include "qtplatform/QtCanvas.h"

namespace pravix::cli {

namespace {

constexpr int MaxPictureSide = 10000;

TViewSize ParseSize(const std::string& text) {
    const auto x = text.find('x');
    if (x == std::string::npos) throw TUsageError("--size must be WIDTHxHEIGHT, not '" + text + "'");
    const int w = ParseNumber(text.substr(0, x), "--size width");
    const int h = ParseNumber(text.substr(x + 1), "--size height");
    if (w < 1 || h < 1 || w > MaxPictureSide || h > MaxPictureSide)
        throw TUsageError("--size sides must lie between 1 and " + std::to_string(MaxPictureSide));
    return {w, h};
}

// Qt's own notes (a missing runtime folder and the like) are no business of the
// picture; only its errors reach standard error.
void QuietQtMessages(QtMsgType type, const QMessageLogContext&, const QString& text) {
    if (type == QtCriticalMsg || type == QtFatalMsg)
        std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
}

// Fonts need a running application; a display does not.
std::unique_ptr<QGuiApplication> StartOffscreen() {
    if (QGuiApplication::instance()) return nullptr;
    qInstallMessageHandler(QuietQtMessages);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "pravix-cli";
    static char* argv[] = {name, nullptr};
    return std::make_unique<QGuiApplication>(argc, argv);
}

}  // namespace

int RunPlot(const TArgs& args) {
    auto parsed = ParseArgs(args, 1, {"--order", "--sector", "--size", "--out"}, {"--profile"});
    const bool wholeProfile = parsed.Flags.count("--profile") > 0;
    const bool oneSector = parsed.Values.count("--sector") > 0;
    if (wholeProfile == oneSector) throw TUsageError("plot needs either --sector N or --profile");
    if (!parsed.Values.count("--order")) throw TUsageError("plot needs --order K");
    if (!parsed.Values.count("--out")) throw TUsageError("plot needs --out PICTURE.png or PICTURE.svg");
    const TDerivative order = ParseOrder(parsed.Values["--order"]);
    // Without --size, the sizes the window's boxes start with.
    const TViewSize size = parsed.Values.count("--size") ? ParseSize(parsed.Values["--size"])
                           : wholeProfile             ? ProfileViewStartSize
                                                      : SectorViewStartSize;
    const std::string& file = parsed.Positional[0];
    const std::string& out = parsed.Values["--out"];

    TStderrPrompts prompts;
    TProfile profile(prompts);
    OpenProfile(profile, file);
    profile.RefuseFailedChecks();
    profile.RefuseUnwritableSectors();
    const int number = oneSector ? ParseNumber(parsed.Values["--sector"], "--sector") : 1;
    SelectSector(profile, number, file);
    // No listing comes first here: points out of X order are told as it would tell them.
    profile.PrepareAllSectors(&prompts);

    auto app = StartOffscreen();
    const auto draw = [&](QPainter& painter) {
        TQtCanvas canvas(painter);
        const TRect client{0, 0, size.Width, size.Height};
        // The axes and slices in the profile's units (or each sector's own), as the
        // window shows them.
        const TUnitRule rule(profile.Units, profile.Sectors);
        const auto units = AxisUnitsOf(profile.Laws, rule, *profile.Sectors.Current, order);
        if (wholeProfile)
            DrawProfilePicture(profile.Laws, canvas, client, profile.Sectors, order, {}, 1, nullptr, nullptr, &rule);
        else
            DrawSectorPicture(profile.Laws, canvas, client, *profile.Sectors.Current, order, {}, 1, nullptr,
                              units ? &*units : nullptr);
    };
    // A TFileError names the picture and the reason.
    WritePictureFile(QFile::decodeName(out.c_str()), QSize(size.Width, size.Height), draw);
    return 0;
}

}  // namespace pravix::cli
