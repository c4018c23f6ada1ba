#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <cstdio>
#include <exception>
#include <new>
#include <string>
#include <vector>

#include "app/CAM.h"
#include "app/CommandLine.h"
#include "app/StandardDialogs.h"
#include "document/FileAccess.h"
#include "qtplatform/QtSettingsStore.h"

namespace {

std::vector<std::string> ArgumentsOf(int argc, char** argv) {
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    return args;
}

// An event handler that fails (running out of memory above all) says so in words
// and the window stays, rather than the program ending with the library's text.
class TApplication : public QApplication {
public:
    using QApplication::QApplication;
    bool notify(QObject* receiver, QEvent* event) override {
        try {
            return QApplication::notify(receiver, event);
        } catch (const std::exception& e) {
            QMessageBox::critical(nullptr, QApplication::applicationName(),
                                  QString::fromStdString(pravix::ErrorText(e)));
        }
        return false;
    }
};

}  // namespace

int main(int argc, char** argv) {
    using pravix::TCommandLine;
    // Usage and version are answered before any display is needed.
    for (const std::string& a : ArgumentsOf(argc, argv)) {
        if (a == "--") break;
        if (a == "--help" || a == "-h") {
            std::fputs(pravix::UsageText("pravix").c_str(), stdout);
            return 0;
        }
        if (a == "--version" || a == "-v") {
            std::fputs(pravix::VersionText().c_str(), stdout);
            return 0;
        }
    }

    pravix::IgnoreFileSizeSignal();
    TApplication app(argc, argv);  // takes Qt's own options out of argv
    QApplication::setApplicationName("Pravix");
    QApplication::setOrganizationName("VexaDizeve");

    const TCommandLine cmd = pravix::ParseCommandLine(ArgumentsOf(argc, argv));
    if (cmd.Action == TCommandLine::Error) {
        std::fprintf(stderr, "pravix: %s\n%s", cmd.Message.c_str(),
                     pravix::UsageText("pravix").c_str());
        return 2;
    }

    pravix::TQtSettingsStore settings;
    pravix::TCAM cam(settings);
    pravix::InstallStandardDialogs(cam);
    // The file first, so its messages do not mix with the start-up splash and hint.
    if (!cmd.FileName.empty()) cam.OpenFile(QString::fromLocal8Bit(cmd.FileName.c_str()));
    cam.showMaximized();
    return app.exec();
}
