// directory: the employee directory with large companies. Shows the
// directory (toolbar, table, first screen of rows) in a 1280 × 820 window for
// 200, 20,000 and 100,000 employees, from handing over the list to the first
// painted frame, then types a name into the search over 20,000 employees one
// key at a time, each key filtered, sorted and painted. Prints the median of
// each, then ratio=<time to show 20,000 ÷ time to show 200> (target ≤ 5; with
// a widget per row it grew with the list, 46 s for 5,000).
//
//   cmake --build build-release --target directory
//   QT_QPA_PLATFORM=offscreen build-release/bench/directory/directory
#include "features/staff/employees_screen/DirectoryFilter.h"
#include "features/staff/employees_screen/DirectorySearch.h"
#include "features/staff/employees_screen/DirectoryView.h"
#include "theme/Fonts.h"
#include "theme/Theme.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QScrollArea>
#include <QTextStream>

#include <algorithm>
#include <array>

using namespace vuv;
using namespace vuv::staff;

namespace {

// The list depends only on size, so each run and each program start measures identical data. Names
// come out unsorted, which leaves real work for the sort.
QList<Employee> company(int size)
{
    static const std::array<const char *, 12> first = {"Asha",  "Rohan", "Meena", "Vikram", "Priya", "Karan",
                                                       "Divya", "Arjun", "Leela", "Sanjay", "Nisha", "Tarun"};
    static const std::array<const char *, 10> last = {"Verma", "Mehta", "Rao",   "Shah",   "Nair",
                                                      "Das",   "Iyer",  "Menon", "Kapoor", "Joshi"};
    static const std::array<const char *, 6> departments = {"Web Development", "Sales",     "Operations",
                                                            "Accounts",        "Field Ops", "Digital"};
    QList<Employee> out;
    out.reserve(size);
    for (int i = 0; i < size; ++i) {
        Employee e;
        e.id = QStringLiteral("e%1").arg(i);
        e.code = QStringLiteral("VUV-%1").arg(i, 6, 10, QLatin1Char('0'));
        // Because 7 shares no factor with 12 and 3 none with 10, each first and last name gets
        // used, and a pair comes back after 60 employees. For i = 14, 98 % 12 = 2 and 42 % 10 = 2
        // give "Meena Rao 14", a name that the text typed in main() begins. The two-argument arg()
        // fills %1 and %2 in one pass and leaves %3 for the number.
        e.name = QStringLiteral("%1 %2 %3")
                     .arg(QLatin1String(first[std::size_t(i * 7 % 12)]), QLatin1String(last[std::size_t(i * 3 % 10)]))
                     .arg(i);
        e.department = QLatin1String(departments[std::size_t(i % 6)]);
        e.designation = QStringLiteral("Engineer");
        e.joiningDate = QStringLiteral("2023-04-01");
        // Employees 0, 9, 18 and so on are inactive.
        e.active = i % 9 != 0;
        out.append(e);
    }
    return out;
}

// One window with its directory, meant for a single build(). The search callback captures this, so
// a Stage has to stay where it was constructed.
struct Stage
{
    QScrollArea window;
    // Owned by window once build() has called setWidget(), so it is not deleted here.
    DirectoryView *view = nullptr;
    DirectoryFilter filter;
    QList<Employee> employees;

    Stage()
    {
        window.setWidgetResizable(true);
        window.resize(1280, 820);
        // Keeps the inactive ninth of the list in the measurement as well.
        filter.status = DirectoryStatus::all;
    }
    void build(const QList<Employee> &list)
    {
        employees = list;
        view = new DirectoryView({.search =
                                      [this](const QString &text) {
                                          // Runs the same path as the first fill: the new text
                                          // goes into the shared filter, then the whole list is
                                          // handed over again. view is read when the callback
                                          // runs, by which time build() has assigned it.
                                          filter.search = text;
                                          view->setData(employees, filter);
                                      },
                                  .department = [](const std::optional<QString> &) {},
                                  .status = [](DirectoryStatus) {},
                                  .toggleSort = [] {},
                                  .open = [](const QString &) {},
                                  .add = [] {}});
        view->resize(1280, 820);
        view->setData(employees, filter);
        window.setWidget(view);
        window.show();
        frame();
    }
    // Handles the pending events first, then repaint() paints before it returns, whereas update()
    // would only queue the painting and let it escape the timer.
    void frame()
    {
        QCoreApplication::processEvents();
        window.repaint();
    }
};

// Takes a copy, so the caller's order survives the sort. The list must not be empty; an even count
// would give the upper of the two middle values.
double median(QList<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Milliseconds from handing `size` employees to a new directory to its first frame.
double show(int size, int runs)
{
    const QList<Employee> list = company(size);
    QList<double> times;
    for (int i = 0; i < runs; ++i) {
        // A fresh Stage per run, so no run profits from an earlier one's widgets. Its destruction
        // comes after the time has been taken.
        Stage stage;
        QElapsedTimer t;
        t.start();
        stage.build(list);
        times.append(t.nsecsElapsed() / 1e6);
    }
    return median(times);
}

} // namespace

int main(int argc, char **argv)
{
    // Has to exist before the first widget and outlive the last; stage, declared later, is
    // destroyed first.
    QApplication app(argc, argv);
    registerFonts();
    theme().applyToApplication();
    QTextStream out(stdout);

    show(200, 3); // warm the font caches
    const double small = show(200, 9);
    const double large = show(20000, 5);
    const double huge = show(100000, 3);
    out << "show 200: " << small << " ms\n";
    out << "show 20000: " << large << " ms\n";
    out << "show 100000: " << huge << " ms\n";
    out.flush();

    Stage stage;
    stage.build(company(20000));
    QList<double> keys;
    const QString typed = QStringLiteral("meena rao 1");
    for (int round = 0; round < 3; ++round) {
        // Eleven prefixes, from "m" to the full text, over three rounds give 33 samples, so the
        // median is the 17th smallest.
        for (qsizetype n = 1; n <= typed.size(); ++n) {
            QElapsedTimer t;
            t.start();
            stage.view->search()->edit()->setText(typed.left(n));
            stage.frame();
            keys.append(t.nsecsElapsed() / 1e6);
        }
        // Untimed: puts the full list back, so that each round's first key again filters from an
        // empty search.
        stage.view->search()->edit()->clear();
        stage.frame();
    }
    out << "search keystroke over 20000: " << median(keys) << " ms (slowest "
        << *std::max_element(keys.begin(), keys.end()) << " ms)\n";
    // Being set is enough, even to an empty value. Times the filter and the department list alone,
    // without any widgets.
    if (qEnvironmentVariableIsSet("DIRECTORY_PARTS")) {
        for (int size : {20000, 100000}) {
            const QList<Employee> list = company(size);
            DirectoryFilter f;
            f.status = DirectoryStatus::all;
            QElapsedTimer t;
            t.start();
            const QList<qsizetype> kept = f.sortedPositions(list);
            const double apply = t.nsecsElapsed() / 1e6;
            t.restart();
            const QStringList departments = DirectoryFilter::departmentsOf(list);
            out << size << ": apply " << apply << " ms, departments " << t.nsecsElapsed() / 1e6 << " ms\n";
        }
    }
    out << "ratio=" << large / small << "\n";
    return 0;
}
