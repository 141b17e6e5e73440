// vuv_gallery            an interactive window: pages on the left, a light/dark switch
// vuv_gallery --render DIR [--page ID]
//                        renders every page (or one) in both appearances to
//                        DIR/<id>-light.png and DIR/<id>-dark.png, then exits.
//                        Works offscreen: QT_QPA_PLATFORM=offscreen.
#include "Gallery.h"

#include "theme/Theme.h"
#include "ui/VuvLabel.h"

#include "theme/Fonts.h"

#include <QApplication>
#include <QCheckBox>
#include <QCommandLineParser>
#include <QDir>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPainter>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTextStream>
#include <QVBoxLayout>

using namespace vuv;

namespace {

// A page on the theme's background with its title.
class PageFrame : public QWidget
{
public:
    // The content is built right here by page.make(), so the appearance a page should be built
    // with must be set before the frame is constructed.
    explicit PageFrame(const gallery::Page &page)
    {
        followTheme(this);
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(32, 28, 32, 32);
        layout->setSpacing(20);
        layout->addWidget(new VuvLabel(page.title, theme().text()[TextRole::headlineSmall]));
        layout->addWidget(page.make());
    }

protected:
    // The colour is looked up on each paint, so a repaint after an appearance change uses the new
    // surface.
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), theme().colors().surface);
    }
};

// Runs the event loop by hand for at least ms milliseconds. The body comes before the test, so
// settle() with 0 still makes one pass, enough to handle events that are already queued.
void settle(int ms = 0)
{
    QElapsedTimer clock;
    clock.start();
    do {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    } while (clock.elapsed() < ms);
}

// Returns the process exit code: 0 once something was written, 1 when a file cannot be saved or no
// page was rendered. An empty `only` selects all pages. A failed save stops the run at once and
// leaves the earlier images in place.
int render(const QString &outDir, const QString &only)
{
    QDir().mkpath(outDir);
    QTextStream out(stdout);
    int written = 0;
    for (const gallery::Page &page : gallery::pages()) {
        if (!only.isEmpty() && page.id != only)
            continue;
        for (const Appearance appearance : {Appearance::light, Appearance::dark}) {
            theme().setAppearance(appearance);
            theme().applyToApplication();
            // The frame lives for one appearance and is destroyed at the end of the pass, so the
            // dark image comes from newly built widgets and not from restyled light ones.
            PageFrame frame(page);
            frame.setFixedWidth(page.width);
            frame.show();
            settle();
            // The height is measured after the width is fixed and one event pass has run.
            // heightForWidth gives -1 when the layout has no width-dependent height, and then the
            // size hint is used.
            frame.setFixedHeight(frame.heightForWidth(page.width) > 0 ? frame.heightForWidth(page.width)
                                                                      : frame.sizeHint().height());
            // Long enough for delayed placeholders to appear and finish fading in.
            settle(600);
            const QString file =
                QDir(outDir).filePath(page.id + (appearance == Appearance::dark ? QStringLiteral("-dark.png")
                                                                                : QStringLiteral("-light.png")));
            if (!frame.grab().save(file)) {
                out << "could not write " << file << Qt::endl;
                return 1;
            }
            out << file << Qt::endl;
            ++written;
        }
    }
    // Catches a --page id that matches nothing, which would otherwise end as a silent success.
    if (written == 0) {
        out << "no page named " << only << Qt::endl;
        return 1;
    }
    return 0;
}

int browse()
{
    auto *window = new QWidget;
    // The window has no parent, so closing it is what frees it together with its children.
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowTitle(QStringLiteral("Vozivida components"));
    auto *layout = new QHBoxLayout(window);
    auto *side = new QVBoxLayout;
    auto *list = new QListWidget;
    auto *dark = new QCheckBox(QStringLiteral("Dark"));
    side->addWidget(list, 1);
    side->addWidget(dark);
    layout->addLayout(side);
    auto *stack = new QStackedWidget;
    layout->addWidget(stack, 1);
    // List entries and stack pages are added in the same pass, so a list row equals the stack
    // index. The connection below relies on this; an entry added to one side alone would shift the
    // pages after it.
    for (const gallery::Page &page : gallery::pages()) {
        list->addItem(page.title);
        auto *scroll = new QScrollArea;
        scroll->setWidgetResizable(true);
        scroll->setWidget(new PageFrame(page));
        stack->addWidget(scroll);
    }
    QObject::connect(list, &QListWidget::currentRowChanged, stack, &QStackedWidget::setCurrentIndex);
    QObject::connect(dark, &QCheckBox::toggled, window,
                     [](bool on) { theme().setAppearance(on ? Appearance::dark : Appearance::light, true); });
    // Comes after the connection, so selecting the first row also goes through the row-change
    // signal.
    list->setCurrentRow(0);
    window->resize(1400, 900);
    window->show();
    return QApplication::exec();
}

} // namespace

// The application object must exist before fonts are registered and the theme is applied, as Qt's
// font and style handling depends on it.
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    registerFonts();
    theme().applyToApplication();

    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption renderOption(QStringLiteral("render"),
                                          QStringLiteral("Render every page to PNG files in <dir> and exit."),
                                          QStringLiteral("dir"));
    const QCommandLineOption pageOption(QStringLiteral("page"), QStringLiteral("Only the page <id>."),
                                        QStringLiteral("id"));
    parser.addOption(renderOption);
    parser.addOption(pageOption);
    // Ends the process itself for --help or an unknown option, so the code below runs with valid
    // options. --page is read just for --render.
    parser.process(app);

    if (parser.isSet(renderOption))
        return render(parser.value(renderOption), parser.value(pageOption));
    return browse();
}
