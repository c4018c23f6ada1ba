// Writes the README's manual as the HTML page the window's Help opens in the
// desktop's browser: Qt reads the Markdown (tables and fenced code included) and
// writes it as HTML, so the page always says what the README says.
// Usage: pravix_manual_page README.md PAGE.html
#include <QFile>
#include <QGuiApplication>
#include <QTextDocument>
#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: pravix_manual_page README.md PAGE.html\n");
        return 2;
    }
    // The document measures text with fonts, which need an application; a
    // display does not.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    int appArgc = 1;
    QGuiApplication app(appArgc, argv);
    QFile in(QString::fromLocal8Bit(argv[1]));
    if (!in.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "pravix_manual_page: cannot read %s\n", argv[1]);
        return 1;
    }
    QTextDocument page;
    page.setMarkdown(QString::fromUtf8(in.readAll()), QTextDocument::MarkdownDialectGitHub);
    page.setMetaInformation(QTextDocument::DocumentTitle, "Pravix manual");
    QFile out(QString::fromLocal8Bit(argv[2]));
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(page.toHtml().toUtf8()) < 0 ||
        !out.flush()) {
        std::fprintf(stderr, "pravix_manual_page: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
