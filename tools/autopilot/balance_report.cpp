/*
 * Turns a list of game results into a report: figures are gathered per stage and figure name, laid
 * out as Markdown tables, and written with data files and a gnuplot script that is then run. The
 * figure names serve as map keys and as table labels, so the strings used for gathering and for
 * printing must match exactly. report.md is written last, because its closing lines depend on
 * whether the pictures were drawn.
 */
#include "balance_report.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

namespace autopilot {
namespace {

struct Spread {
    double median = 0.0;
    double least = 0.0;
    double most = 0.0;
    // Zero marks an empty set, which the three figures alone could not tell from values that are
    // all 0.
    int count = 0;
};

Spread SpreadOf(const std::vector<double>& values) {
    Spread s;
    if (values.empty()) return s;
    s.median = Median(values);
    s.least = *std::min_element(values.begin(), values.end());
    s.most = *std::max_element(values.begin(), values.end());
    s.count = static_cast<int>(values.size());
    return s;
}

std::string Fixed(double v, int decimals) {
    char buffer[64] = {};
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, v);
    return buffer;
}

// Builds one table row. The last column says how many games supplied the figure, since a game
// without an entry for the stage adds no value. With no values at all the row shows dashes, so
// that nothing looks like a measured zero.
std::string Row(const std::string& name, const std::vector<double>& values, int decimals, int games) {
    const Spread s = SpreadOf(values);
    if (s.count == 0) return "| " + name + " | – | – | – | 0 of " + std::to_string(games) + " |\n";
    return "| " + name + " | " + Fixed(s.median, decimals) + " | " + Fixed(s.least, decimals) + " | " +
           Fixed(s.most, decimals) + " | " + std::to_string(s.count) + " of " + std::to_string(games) + " |\n";
}

// False when the shell finds no gnuplot, and also when the script ends with a nonzero status.
bool RunGnuplot(const std::filesystem::path& script) {
    if (std::system("command -v gnuplot >/dev/null 2>&1") != 0) return false;
    const std::string command = "gnuplot '" + script.string() + "' 2>/dev/null";
    return std::system(command.c_str()) == 0;
}

}  // namespace

// Takes its own copy because it sorts. For 4, 1, 3, 2 the middle pair after sorting is 2 and 3,
// giving 2.5; for 5, 1, 3 the result is 3.
double Median(std::vector<double> values) {
    if (values.empty()) return 0.0;
    std::sort(values.begin(), values.end());
    const std::size_t mid = values.size() / 2;
    return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2.0;
}

std::filesystem::path WriteBalanceReport(const std::filesystem::path& dir, const std::vector<GameResult>& results) {
    std::error_code error;
    // A failure is not reported here: report.md then cannot be opened, and the caller gets the
    // empty path.
    std::filesystem::create_directories(dir, error);
    const int games = static_cast<int>(results.size());

    // Per stage, the figures of every game that cleared it (the first clear of each stage only: a
    // replayed last stage is a different game, its later clears are left out).
    std::map<int, std::map<std::string, std::vector<double>>> figures;
    std::map<int, std::set<std::string>> helperKinds;
    int cleared = 0;
    int stuck = 0;
    int lost = 0;
    int played = 0;
    for (const auto& r : results) {
        // Each comparison is worth 1 or 0, so a game adds one to the counter of its own outcome.
        cleared += r.outcome == Outcome::CLEARED;
        stuck += r.outcome == Outcome::STUCK;
        lost += r.outcome == Outcome::LINK_LOST;
        played += r.outcome == Outcome::PLAYED_TIME;
        std::set<int> seen;
        for (const auto& s : r.stages) {
            // `second` is false when this game has already supplied the stage. The set is new for
            // each game, so other games still count.
            if (!seen.insert(s.stageIndex).second) continue;
            auto& f = figures[s.stageIndex];
            f["time to clear (s)"].push_back(s.clearTime - s.startTime);
            f["waiting (s)"].push_back(s.waitingSeconds);
            f["harvested"].push_back(s.harvested);
            f["made (picked up)"].push_back(s.made);
            f["sold"].push_back(s.sold);
            f["upgrades bought"].push_back(s.upgrades);
            for (const auto& [kind, at] : s.helperArrivals) {
                f[kind + " arrived (s into the stage)"].push_back(at);
                // Remembers which kinds turned up in this stage, so that its table has rows for
                // those alone, in alphabetical order.
                helperKinds[s.stageIndex].insert(kind);
            }
        }
    }

    std::ostringstream md;
    md << "# Autopilot balance report\n\n";
    md << games << " game" << (games == 1 ? "" : "s") << " (seeds";
    for (std::size_t i = 0; i < results.size() && i < 12; ++i) md << " " << results[i].seed;
    if (results.size() > 12) md << " …";
    md << "). Times are game seconds.\n\n";
    md << "| outcome | games |\n|---|---|\n";
    md << "| cleared every stage | " << cleared << " |\n";
    md << "| played the time given | " << played << " |\n";
    md << "| stuck (a stage not cleared in time) | " << stuck << " |\n";
    md << "| game died or stopped answering | " << lost << " |\n\n";
    for (const auto& r : results) {
        if (r.outcome == Outcome::STUCK || r.outcome == Outcome::LINK_LOST) {
            md << "- seed " << r.seed << ": " << NameOf(r.outcome) << ": " << r.message << "\n";
        }
    }
    // The blank line closes the list before the next heading.
    if (stuck + lost > 0) md << "\n";

    static const char* const ORDER[] = {"time to clear (s)", "waiting (s)", "harvested", "made (picked up)", "sold",
                                        "upgrades bought"};
    // The map yields stages in ascending order, and a stage without an entry in any game gets no
    // section. Indexes start at 0 and headings at 1.
    for (const auto& [stage, f] : figures) {
        md << "## Stage " << stage + 1 << "\n\n";
        md << "| figure | median | min | max | games |\n|---|---|---|---|---|\n";
        for (const char* name : ORDER) {
            const auto it = f.find(name);
            // Names containing "(s" are times and get one decimal; the others are counts and print
            // as whole numbers.
            const bool seconds = std::string(name).find("(s") != std::string::npos;
            md << Row(name, it == f.end() ? std::vector<double>{} : it->second, seconds ? 1 : 0, games);
        }
        for (const auto& kind : helperKinds[stage]) {
            const std::string name = kind + " arrived (s into the stage)";
            // The kind and its figure were stored together above, so at() finds the name.
            md << Row(name, f.at(name), 1, games);
        }
        md << "\n";
    }

    // Pictures: data files, one gnuplot script.
    {
        // The block closes the stream at its end, which puts the whole file on disk before gnuplot
        // reads it. The two blocks below rely on the same.
        std::ofstream data(dir / "clear_times.dat");
        data << "# stage median min max\n";
        for (const auto& [stage, f] : figures) {
            const Spread s = SpreadOf(f.at("time to clear (s)"));
            data << stage + 1 << " " << s.median << " " << s.least << " " << s.most << "\n";
        }
    }
    {
        std::ofstream data(dir / "carried.dat");
        data << "# one block per game: game time (s), items on the back\n";
        for (const auto& r : results) {
            data << "# seed " << r.seed << "\n";
            for (const auto& [time, count] : r.carried) data << time << " " << count << "\n";
            // Two blank lines end a data set in gnuplot; this is what lets `index 0` in the script
            // pick the first game.
            data << "\n\n";
        }
    }
    {
        std::ofstream plot(dir / "plots.gnuplot");
        // gnuplot starts in this process's working directory, so the script names each file with
        // the folder in front.
        const std::string d = dir.string();
        plot << "set terminal pngcairo size 900,500 noenhanced\n"
             << "set output '" << d << "/clear_times.png'\n"
             << "set title 'Game time to clear each stage (median, bars: min to max)'\n"
             << "set xlabel 'stage'\nset ylabel 'game seconds'\nset xtics 1\nset grid ytics\n"
             << "set boxwidth 0.6\nset style fill solid 0.5\nset yrange [0:*]\nset key left top\n"
             << "plot '" << d << "/clear_times.dat' using 1:2 with boxes title 'median', '' using 1:2:3:4 with "
                "yerrorbars lc rgb 'black' title 'min-max'\n"
             << "set output '" << d << "/carried.png'\n";
        // One game drawn alone, with its stage clears marked: several games' steps laid over each
        // other fill the picture with one colour and show nothing. carried.dat holds every game.
        if (!results.empty()) {
            const GameResult& first = results.front();
            plot << "set title 'Items the player carried over time (seed " << first.seed
                 << "; dashed: a stage cleared)'\n";
            // The markers are set after the first plot command, so they appear only in the second
            // picture. A clear at 120 s becomes a vertical line at x = 120, from the bottom of the
            // graph (0) to its top (1).
            for (const auto& stage : first.stages) {
                if (stage.clearTime <= 0.0) continue;
                plot << "set arrow from " << stage.clearTime << ", graph 0 to " << stage.clearTime
                     << ", graph 1 nohead dashtype 2 lc rgb 'gray40'\n";
            }
        }
        // Settings carry over from the first picture: without `xtics autofreq` the time axis would
        // keep one tick per unit, a label for every second.
        plot << "set xlabel 'game seconds'\nset ylabel 'items on the back'\nset autoscale\nset xtics autofreq\n"
             << "set yrange [0:*]\n"
             << "plot '" << d << "/carried.dat' index 0 using 1:2 with steps lw 1.5 notitle\n";
    }
    if (RunGnuplot(dir / "plots.gnuplot")) {
        md << "![time to clear per stage](clear_times.png)\n\n![items carried over time](carried.png)\n";
        if (games > 1) md << "\n(The second picture shows the first game; `carried.dat` holds them all.)\n";
    } else {
        md << "No pictures: gnuplot is not installed (`scripts/deps` installs it); `gnuplot plots.gnuplot` "
              "draws them from the data files here.\n";
    }
    const auto path = dir / "report.md";
    std::ofstream out(path);
    out << md.str();
    // Catches a report that could not be opened.
    if (!out) return {};
    return path;
}

}  // namespace autopilot
