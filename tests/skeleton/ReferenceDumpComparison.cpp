/*
 * Parses two tab-separated text dumps and reports where the actual one departs from the expected
 * one. The parser sorts lines into header, keyed table and samples; the table is then matched by
 * key, so its order is free, while samples and the lines in them are matched by position. A Worst
 * object collects the differences of one table entry or one sample and keeps a single message,
 * which ends up in the result. Clipped geometry leaves the line-by-line path and is reduced to an
 * area and a box per slot first.
 */
#include "tests/skeleton/ReferenceDumpComparison.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <sstream>

namespace fixtures {

namespace {

using Fields = std::vector<std::string>;

struct Sample {
    std::string name;
    std::vector<Fields> lines;
};

struct Dump {
    std::vector<Fields> header;
    // Keyed by fields 1 to 3 joined with slashes; a later line with the same key replaces the
    // earlier one.
    std::map<std::string, Fields> table;
    std::vector<Sample> samples;
};

Fields split(const std::string& line) {
    Fields fields;
    std::string field;
    std::istringstream in(line);
    while (std::getline(in, field, '\t')) fields.push_back(field);
    return fields;
}

Dump parse(const std::string& text) {
    Dump dump;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        // Skipping empty lines also guarantees that split returns at least one field, which the
        // read of fields[0] relies on, here and later in compareSample.
        if (line.empty()) continue;
        Fields fields = split(line);
        const std::string& tag = fields[0];
        if (tag == "#") {
            dump.header.push_back(fields);
        } else if (tag == "A" && fields.size() > 3) {
            dump.table[fields[1] + "/" + fields[2] + "/" + fields[3]] = fields;
        } else if (tag == "S") {
            // The name is fields 1 and 2 joined by a space, or the whole line if it is too short
            // for that. Lines that follow belong to this sample until the next S; other lines
            // before the first S are dropped.
            dump.samples.push_back({fields.size() > 2 ? fields[1] + " " + fields[2] : line, {}});
        } else if (!dump.samples.empty()) {
            dump.samples.back().lines.push_back(fields);
        }
    }
    return dump;
}

bool number(const std::string& text, double& out) {
    char* end = nullptr;
    out = std::strtod(text.c_str(), &end);
    // The whole text has to be consumed, so "12a" and an empty field count as text and are
    // compared exactly.
    return end != text.c_str() && *end == '\0';
}

// The worst difference found in one sample
struct Worst {
    // Largest excess so far, in multiples of the tolerance. It stays 0 until something exceeds its
    // tolerance.
    double by = 0;
    std::string where;
    bool structural = false;

    void note(double difference, double tolerance, const std::string& at) {
        // Dividing by the tolerance makes differences of unlike kinds comparable: 0.03 at 0.01 is
        // about 3 and outranks 0.002 at 0.001, about 2.
        double excess = difference / tolerance;
        if (!structural && excess > 1 && excess > by) {
            by = excess;
            where = at;
        }
    }
    void fail(const std::string& what) {
        // The first structural failure wins and replaces any numeric one, since numbers compared
        // after a mismatch in layout say little.
        if (structural) return;
        structural = true;
        where = what;
    }
    bool ok() const { return !structural && by <= 1; }
};

std::string describe(const Fields& f) {
    std::string text;
    for (size_t i = 0; i < f.size() && i < 3; ++i) text += (i ? " " : "") + f[i];
    return text;
}

// Fields from first on: numbers within the tolerance, other fields equal
void compareFields(const Fields& e, const Fields& a, size_t first, double tolerance, Worst& worst,
                   const std::string& at, size_t uvFrom = size_t(-1)) {
    // Equal counts are needed before the loops below, which index both lines by the size of the
    // expected one.
    if (e.size() != a.size())
        return worst.fail(at + ": " + std::to_string(e.size()) + " fields, got " +
                          std::to_string(a.size()));
    for (size_t i = 0; i < first && i < e.size(); ++i)
        if (e[i] != a[i]) return worst.fail(at + ": " + e[i] + " expected, got " + a[i]);
    for (size_t i = first; i < e.size(); ++i) {
        double x, y;
        if (number(e[i], x) && number(a[i], y)) {
            char detail[160];
            std::snprintf(detail, sizeof detail, "%s field %zu: %s expected, got %s", at.c_str(), i,
                          e[i].c_str(), a[i].c_str());
            // With the default uvFrom, the largest size_t, no index gets there and the general
            // tolerance holds throughout. The buffer cuts long messages short.
            worst.note(std::fabs(x - y), i >= uvFrom ? 0.001 : tolerance, detail);
        } else if (e[i] != a[i]) {
            return worst.fail(at + ": " + e[i] + " expected, got " + a[i]);
        }
    }
}

// Area and box of the clipped triangles of a C and CI pair
struct Clipped {
    double area = 0;
    // Starts inside out, so the first vertex sets all four sides. Order is min x, min y, max x,
    // max y.
    double box[4] = {1e30, 1e30, -1e30, -1e30};
};

Clipped measure(const Fields& c, const Fields& ci) {
    Clipped out;
    std::vector<double> xy;
    for (size_t i = 3; i < c.size(); ++i) xy.push_back(std::atof(c[i].c_str()));
    for (size_t i = 0; i + 1 < xy.size(); i += 2) {
        out.box[0] = std::min(out.box[0], xy[i]);
        out.box[1] = std::min(out.box[1], xy[i + 1]);
        out.box[2] = std::max(out.box[2], xy[i]);
        out.box[3] = std::max(out.box[3], xy[i + 1]);
    }
    // Indices start at field 2 and come in threes; an incomplete last triple is ignored.
    for (size_t i = 2; i + 2 < ci.size(); i += 3) {
        size_t p[3];
        for (int k = 0; k < 3; ++k) p[k] = size_t(std::atoi(ci[i + size_t(k)].c_str()));
        // Skips a triangle that points past the vertices: with 8 numbers, index 3 needs position 7
        // and fits, index 4 needs position 9 and does not.
        if (std::max({p[0], p[1], p[2]}) * 2 + 1 >= xy.size()) continue;
        double ax = xy[2 * p[0]], ay = xy[2 * p[0] + 1];
        // Half the absolute cross product of two edges, so winding does not matter: (0,0), (4,0),
        // (0,3) gives |4 * 3 - 0 * 0| / 2 = 6.
        out.area += std::fabs((xy[2 * p[1]] - ax) * (xy[2 * p[2] + 1] - ay) -
                              (xy[2 * p[1] + 1] - ay) * (xy[2 * p[2]] - ax)) /
                    2;
    }
    return out;
}

std::map<std::string, Clipped> clippedBySlot(const std::vector<Fields>& lines) {
    std::map<std::string, Clipped> out;
    // A C line counts only if a CI line comes directly after it. If a slot occurs twice, the last
    // pair stands.
    for (size_t i = 0; i + 1 < lines.size(); ++i)
        if (lines[i][0] == "C" && lines[i + 1][0] == "CI" && lines[i].size() > 1)
            out[lines[i][1]] = measure(lines[i], lines[i + 1]);
    return out;
}

void compareSample(const Sample& e, const Sample& a, Worst& worst) {
    if (e.name != a.name) return worst.fail("sample " + a.name + " where " + e.name + " belongs");
    // C and CI lines are taken out before pairing by position, because another vertex order or
    // triangulation would make them differ as text.
    std::vector<Fields> el, al;
    for (const Fields& f : e.lines)
        if (f[0] != "C" && f[0] != "CI") el.push_back(f);
    for (const Fields& f : a.lines)
        if (f[0] != "C" && f[0] != "CI") al.push_back(f);
    if (el.size() != al.size())
        worst.fail(std::to_string(el.size()) + " lines expected, got " + std::to_string(al.size()));
    for (size_t i = 0; i < el.size() && i < al.size(); ++i) {
        const Fields& x = el[i];
        const Fields& y = al[i];
        const std::string& tag = x[0];
        if (tag != y[0]) return worst.fail(describe(x) + " expected, got " + describe(y));
        const std::string at = describe(x);
        if (tag == "B" || tag == "K" || tag == "P") {
            compareFields(x, y, 2, 0.01, worst, at);
        } else if (tag == "L") {
            compareFields(x, y, 4, 0.01, worst, at);
            // Makes a differing count structural: 4 against 5 would otherwise be reported as a
            // numeric difference of 100 times the tolerance.
            if (x.size() > 8 && y.size() > 8 && x[8] != y[8]) worst.fail(at + ": vertex count");
        } else if (tag == "X" || tag == "XD") {
            compareFields(x, y, 1, 0.01, worst, at);
        } else if (tag == "V") {
            compareFields(x, y, 4, 0.01, worst, at);
            // A string that looks like a number would pass the tolerance, as "1.000" and "1.005"
            // do, so this field is compared as text too.
            if (x.size() > 5 && y.size() > 5 && x[5] != y[5]) worst.fail(at + ": string");
        } else if (x != y) {
            worst.fail(at + " differs");
        }
    }
    auto ec = clippedBySlot(e.lines), ac = clippedBySlot(a.lines);
    // The loop below walks the expected slots only; the sizes reveal a slot that just the actual
    // sample has.
    if (ec.size() != ac.size()) worst.fail("clipped slots differ");
    for (const auto& [slot, clip] : ec) {
        auto it = ac.find(slot);
        if (it == ac.end()) {
            worst.fail("C " + slot + " missing");
            continue;
        }
        // Printed vertices are rounded, so the area may differ by their rounding
        worst.note(std::fabs(clip.area - it->second.area), std::max(0.01, clip.area * 1e-4),
                   "C " + slot + " area " + std::to_string(clip.area) + " expected, got " +
                       std::to_string(it->second.area));
        for (int k = 0; k < 4; ++k)
            worst.note(std::fabs(clip.box[k] - it->second.box[k]), 0.01,
                       "C " + slot + " box " + std::to_string(clip.box[k]) + " expected, got " +
                           std::to_string(it->second.box[k]));
    }
}

}  // namespace

DumpComparison compareDumps(const std::string& expectedText, const std::string& actualText) {
    DumpComparison result;
    Dump expected = parse(expectedText), actual = parse(actualText);
    // Only header lines with "animations" in field 1 matter; the same line may stand anywhere in
    // the other header, but must match in full.
    for (const Fields& line : expected.header)
        if (line.size() > 1 && line[1] == "animations" &&
            std::find(actual.header.begin(), actual.header.end(), line) == actual.header.end())
            result.tableMismatches.push_back("animation durations differ");
    for (const auto& [key, line] : expected.table) {
        auto it = actual.table.find(key);
        if (it == actual.table.end()) {
            result.tableMismatches.push_back("A " + key + " missing");
            continue;
        }
        Worst worst;
        // Fields 0 to 5 must be equal as text, 6 to 10 may differ by 0.01, and from 11 on the
        // finer texture coordinate tolerance applies.
        compareFields(line, it->second, 6, 0.01, worst, "A " + key, 11);
        if (!worst.ok()) result.tableMismatches.push_back(worst.where);
    }
    if (actual.table.size() != expected.table.size())
        result.tableMismatches.push_back("the attachment tables differ in length");

    result.samples = int(expected.samples.size());
    for (size_t i = 0; i < expected.samples.size(); ++i) {
        Worst worst;
        if (i >= actual.samples.size())
            worst.fail("missing");
        else
            compareSample(expected.samples[i], actual.samples[i], worst);
        if (worst.ok()) {
            ++result.matching;
        } else {
            char by[32];
            // The factor is added to numeric differences only, as a structural one has no size to
            // give.
            std::snprintf(by, sizeof by, " (%.1fx the tolerance)", worst.by);
            result.mismatches.push_back(expected.samples[i].name + ": " + worst.where +
                                        (worst.structural ? "" : by));
        }
    }
    return result;
}

}  // namespace fixtures
