#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/skeleton/ReferenceDumpComparison.h"

namespace {

// Our reference skeletons and the official runtime's poses for them, kept in the repository;
// the build names the folder
const std::string kReference = ABC_SKELETON_REFERENCE_DIR;

// A file that cannot be opened gives an empty string and no error, so the tests check that the
// manifest and the clipping dump exist before reading them.
std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Collects what the command writes to standard output. The command goes through the shell, so
// callers have to quote paths themselves. If the pipe cannot be opened the result is empty.
std::string run(const std::string& command) {
    std::string output;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return output;
    char buffer[4096];
    while (size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, n);
    ::pclose(pipe);
    return output;
}

// One line of the manifest. An empty skin means that none is passed to the viewer.
struct Entry {
    std::string name, skin;
    std::vector<std::string> extraSkins;
};

std::vector<Entry> readManifest() {
    std::vector<Entry> entries;
    std::istringstream in(readText(kReference + "/manifest.txt"));
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        Entry entry;
        std::string extra;
        // A line with fewer than three tab-separated fields is skipped. An empty last field counts
        // as missing too, because getline fails when nothing is left to read, so "no extra skins"
        // has to be written as "-".
        if (!std::getline(fields, entry.name, '\t') || !std::getline(fields, entry.skin, '\t') ||
            !std::getline(fields, extra, '\t'))
            continue;
        if (entry.skin == "-") entry.skin.clear();
        std::istringstream skins(extra == "-" ? "" : extra);
        // Splits at commas: "a,b" gives two extra skins, and the empty text that replaces "-"
        // gives none.
        for (std::string skin; std::getline(skins, skin, ',');) entry.extraSkins.push_back(skin);
        entries.push_back(entry);
    }
    return entries;
}

std::string dumpOf(const Entry& entry) {
    const std::string base = kReference + "/" + entry.name;
    std::string command = std::string(SKELETON_VIEW) + " --reference-dump --json '" + base +
                          ".json' --atlas '" + base + ".atlas'";
    if (!entry.skin.empty()) command += " --skin " + entry.skin;
    for (const std::string& skin : entry.extraSkins) command += " --extra-skin " + skin;
    return run(command);
}

TEST(SkeletonReference, EverySampleOfTheReferenceSetMatchesTheOfficialRuntime) {
    // A missing folder must not pass for a matching one
    ASSERT_TRUE(std::filesystem::is_regular_file(kReference + "/manifest.txt"))
        << "no reference skeletons at " << kReference;
    const std::vector<Entry> entries = readManifest();
    ASSERT_EQ(entries.size(), 13u);
    int samples = 0, matching = 0;
    for (const Entry& entry : entries) {
        const std::string expected = readText(kReference + "/" + entry.name + ".dump.txt");
        fixtures::DumpComparison result = fixtures::compareDumps(expected, dumpOf(entry));
        samples += result.samples;
        matching += result.matching;
        EXPECT_EQ(result.matching, result.samples)
            << entry.name << ": " << result.matching << " of " << result.samples
            << " samples match; first mismatch: "
            << (result.mismatches.empty() ? "" : result.mismatches.front());
        EXPECT_TRUE(result.tableMismatches.empty())
            << entry.name << ": " << result.tableMismatches.front();
    }
    std::printf("%d of %d reference samples match\n", matching, samples);
    EXPECT_EQ(samples, 823);
}

// The comparison itself: a dump matches itself, and one changed number beyond the tolerance
// is one mismatching sample naming the bone
TEST(SkeletonReference, TheComparisonHoldsToTheTolerances) {
    const std::string path = kReference + "/08_clipping.dump.txt";
    ASSERT_TRUE(std::filesystem::is_regular_file(path)) << path;
    const std::string dump = readText(path);
    fixtures::DumpComparison same = fixtures::compareDumps(dump, dump);
    EXPECT_EQ(same.matching, same.samples);
    EXPECT_EQ(same.samples, 61);

    // The first bone line of the first sample, moved in x
    const size_t bone = dump.find("\nB\t");
    // A bone line reads B, name, x, and so on. The inner find stops at the tab after B and the
    // outer one at the tab after the name, so x begins one further on.
    const size_t x = dump.find('\t', dump.find('\t', bone + 1) + 1) + 1;
    const size_t end = dump.find('\t', x);
    const double value = std::stod(dump.substr(x, end - x));
    struct Case {
        double shift;
        int mismatches;
    };
    // The tolerance for positions lies between the two shifts: 0.005 has to pass and 0.02 has to
    // count as one mismatch.
    for (Case c : {Case{0.005, 0}, Case{0.02, 1}}) {
        std::string moved = dump;
        moved.replace(x, end - x, std::to_string(value + c.shift));
        fixtures::DumpComparison result = fixtures::compareDumps(dump, moved);
        ASSERT_EQ(int(result.mismatches.size()), c.mismatches) << c.shift;
        if (c.mismatches) {
            EXPECT_NE(result.mismatches[0].find("(setup) setup: B"), std::string::npos)
                << result.mismatches[0];
        }
    }

    // Texture coordinates are held closer: a shift a bone line passes is a difference there
    const size_t table = dump.find("\nA\t");
    ASSERT_NE(table, std::string::npos);
    size_t u = table + 1;
    // Starts at the A and steps past eleven tabs, which lands on the twelfth field of the line,
    // counting the A itself.
    for (int field = 0; field < 11; ++field) u = dump.find('\t', u) + 1;
    const size_t uEnd = dump.find('\t', u);
    std::string movedUv = dump;
    movedUv.replace(u, uEnd - u, std::to_string(std::stod(dump.substr(u, uEnd - u)) + 0.005));
    EXPECT_EQ(fixtures::compareDumps(dump, movedUv).tableMismatches.size(), 1u);

    // Clipped vertices in another order and numbering are the same clipped shape
    const size_t clip = dump.find("\nC\t");
    // Runs from the C line to the end of the CI line that follows it. The + 1 skips the line break
    // in front of CI, which the search would otherwise find at once.
    const size_t clipEnd = dump.find('\n', dump.find("\nCI\t", clip) + 1);
    ASSERT_NE(clip, std::string::npos);
    std::string reordered = dump;
    reordered.replace(clip + 1, clipEnd - clip - 1,
                      "C\tinner1\t3\t0\t0\t1\t0\t0\t1\nCI\tinner1\t0\t1\t2");
    // The text put in is a single triangle, (0, 0), (1, 0), (0, 1), and it has to show up as one
    // mismatching sample.
    EXPECT_EQ(int(fixtures::compareDumps(dump, reordered).mismatches.size()), 1);
}

}  // namespace
