#pragma once
// The sketch's pixels as the Linux bitmap paints them, kept in a file both builds read: the Linux
// test writes it from its QImage and checks it stays so, the Windows test compares the GDI bitmap
// with it pixel for pixel. Plain C++, no toolkit.
//
// The file: for each case a line "case NAME WIDTH HEIGHT", then the rows as runs of black pixels,
// "Y: X0-X1 X2 ..." (a lone column for a run of one), a row left out when it is the row above it
// again, and "end". Every pixel not in a run is white.
#include <cstddef>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace tavrelo::golden {

struct SketchCase {
    std::string name;
    double m;
    int width;
    int height;
};

// Miter angles from just below the drawing limit to square, across the wide layout's end (15) and
// the corners the calculator gives for 3 to 12 corners; in the image the Linux window lays out, one
// of odd size where the cut at a shallow miter leaves the image, and a tiny one that clips nearly
// everything.
inline std::vector<SketchCase> SketchCases()
{
    struct Size {
        const char* name;
        int width;
        int height;
    };
    const Size sizes[] = { { "640x320", 640, 320 }, { "401x233", 401, 233 }, { "60x40", 60, 40 } };
    struct Miter {
        const char* name;
        double m;
    };
    const Miter miters[] = { { "4_99", 4.99 }, { "5", 5.0 }, { "7_5", 7.5 }, { "10", 10.0 }, { "15", 15.0 },
        { "15_01", 15.01 }, { "22_5", 22.5 }, { "30", 30.0 }, { "36", 36.0 }, { "45", 45.0 },
        { "51_43", 51.43 }, { "60", 60.0 }, { "64_29", 64.29 }, { "75", 75.0 }, { "89_99", 89.99 },
        { "90", 90.0 } };
    std::vector<SketchCase> cases;
    for (const Size& size : sizes) {
        for (const Miter& miter : miters)
            cases.push_back(
                { std::string("Miter") + miter.name + "_" + size.name, miter.m, size.width, size.height });
    }
    return cases;
}

// One row's black runs, as the file writes them.
template <typename IsBlack> std::string RowRuns(int width, int y, IsBlack isBlack)
{
    std::string row;
    for (int x = 0; x < width;) {
        if (!isBlack(x, y)) {
            ++x;
            continue;
        }
        const int first = x;
        while (x < width && isBlack(x, y))
            ++x;
        row += " " + std::to_string(first);
        if (x - 1 > first)
            row += "-" + std::to_string(x - 1);
    }
    return row;
}

// A case's rows as the file holds them (without the "case" and "end" lines).
template <typename IsBlack> std::string Rows(int width, int height, IsBlack isBlack)
{
    std::string text;
    std::string previous = "none";
    for (int y = 0; y < height; ++y) {
        std::string row = RowRuns(width, y, isBlack);
        if (row != previous)
            text += std::to_string(y) + ":" + row + "\n";
        previous = std::move(row);
    }
    return text;
}

inline std::string CaseHeader(const SketchCase& c)
{
    return "case " + c.name + " " + std::to_string(c.width) + " " + std::to_string(c.height);
}

// The file's cases: header line to rows. Empty when the file cannot be read.
inline std::map<std::string, std::string> ReadFile(const std::string& path)
{
    std::map<std::string, std::string> cases;
    std::ifstream in(path);
    std::string line;
    std::string header;
    std::string rows;
    while (std::getline(in, line)) {
        if (line.rfind("case ", 0) == 0) {
            header = line;
            rows.clear();
        } else if (line == "end") {
            cases[header] = rows;
        } else {
            rows += line + "\n";
        }
    }
    return cases;
}

// Where two cases' rows first part, for the failure's message.
inline std::string FirstDifference(const std::string& expected, const std::string& actual)
{
    std::istringstream e(expected);
    std::istringstream a(actual);
    std::string expectedLine;
    std::string actualLine;
    for (;;) {
        const bool more = static_cast<bool>(std::getline(e, expectedLine));
        const bool moreActual = static_cast<bool>(std::getline(a, actualLine));
        if (!more && !moreActual)
            return "none";
        if (!more || !moreActual || expectedLine != actualLine)
            return "expected \"" + (more ? expectedLine : "(end)") + "\", painted \""
                + (moreActual ? actualLine : "(end)") + "\"";
    }
}

} // namespace tavrelo::golden
