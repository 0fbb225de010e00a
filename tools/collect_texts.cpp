/* collect_texts: gathers the translated texts of the sources into the
   translators' template, and checks the shipped language files against them.
   Usage: collect_texts --write SRCDIR TEMPLATE
          collect_texts --check SRCDIR TEMPLATE LANGDIR */
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <iostream>

#include "langtexts.h"
#include "tool_io.h"

namespace fs = std::filesystem;

namespace {

/* The .cpp and .h files under dir in name order, named from dir's own name on. */
bool read_sources(const fs::path &dir, std::vector<SourceFile> &files)
{
    std::error_code ec;
    std::vector<fs::path> paths;
    for (fs::recursive_directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path &p = it->path();
        if (it->is_regular_file() && (p.extension() == ".cpp" || p.extension() == ".h"))
            paths.push_back(p);
    }
    if (ec) {
        std::cerr << "collect_texts: " << dir.string() << ": " << ec.message() << "\n";
        return false;
    }
    // Directory entries come in no set order; sorting keeps the template the same from run to run,
    // which the comparison in --check needs.
    std::sort(paths.begin(), paths.end());
    // Makes the recorded paths independent of the current directory and of how the argument is
    // written. For /work/src/ the trailing slash gives an empty filename and is dropped, the base
    // is /work, and a file is recorded as src/main.cpp.
    fs::path root = fs::absolute(dir).lexically_normal();
    if (root.filename().empty())
        root = root.parent_path();
    const fs::path base = root.parent_path();
    for (const fs::path &p : paths) {
        SourceFile f;
        f.path = fs::absolute(p).lexically_normal().lexically_relative(base).generic_string();
        if (!TOOL_ReadFile(p.c_str(), f.text))
            return false;
        files.push_back(std::move(f));
    }
    return true;
}

// Prints every collecting error before it returns false, so main goes on only with texts that a
// language file can hold.
bool collect(const char *srcdir, std::vector<SourceText> &texts)
{
    std::vector<SourceFile> files;
    if (!read_sources(srcdir, files))
        return false;
    std::vector<std::string> errors;
    const bool ok = LANGTEXT_Collect(files, texts, errors);
    for (const std::string &e : errors)
        std::cerr << e << "\n";
    return ok;
}

/* One shipped language file: its name, then its texts. */
bool check_language(const fs::path &path, const std::vector<SourceText> &texts)
{
    const std::string name = path.filename().string();
    bool ok = true;
    // Reports a problem and lets the check go on, so that one run shows a translator as many of
    // them as possible.
    auto fail = [&](const std::string &what) {
        std::cerr << path.string() << ": " << what << "\n";
        ok = false;
    };
    if (static_cast<int>(name.size()) > LANGTEXT_MAX_FILE_NAME)
        fail("the name is longer than " + std::to_string(LANGTEXT_MAX_FILE_NAME) +
             " characters; the directory listing cuts it");
    if (name.size() < 4 || !std::equal(name.begin(), name.begin() + 4, "lang", [](char a, char b) {
            return std::tolower(static_cast<unsigned char>(a)) == b;
        }))
        fail("the name does not begin with \"lang\"; the language list does not show it");
    std::string data;
    if (!TOOL_ReadFile(path.c_str(), data))
        return false;
    LanguageFile lang;
    std::vector<std::string> errors, missing, notes;
    // Both return values are left aside, because the problems arrive in errors and go through fail
    // below. The entries are checked even after parse errors.
    LANGTEXT_Parse(data, lang, errors);
    LANGTEXT_Check(lang, texts, errors, missing, notes);
    for (const std::string &e : errors)
        fail(e);
    for (const std::string &n : notes)
        std::cout << path.string() << ": " << n << "\n";
    // The same texts are also among errors; here they appear as bare ":English" lines, ready to be
    // pasted into the file.
    if (!missing.empty()) {
        std::cerr << path.string() << ": to translate:\n";
        for (const std::string &m : missing)
            std::cerr << m << "\n";
    }
    if (ok)
        std::cout << path.string() << ": " << lang.name << ", " << lang.entries.size() << " texts\n";
    return ok;
}

} // namespace

// Both modes collect from the sources first. The exit status is 2 for wrong arguments, 1 for any
// other failure and 0 for success.
int main(int argc, char **argv)
{
    const std::string mode = argc > 1 ? argv[1] : "";
    if (!((mode == "--write" && argc == 4) || (mode == "--check" && argc == 5))) {
        std::cerr << "usage: collect_texts --write SRCDIR TEMPLATE\n"
                     "       collect_texts --check SRCDIR TEMPLATE LANGDIR\n";
        return 2;
    }
    std::vector<SourceText> texts;
    if (!collect(argv[2], texts))
        return 1;
    const std::string tmpl = LANGTEXT_Template(texts);
    if (mode == "--write")
        return TOOL_WriteFile(argv[3], tmpl) ? 0 : 1;

    /* The template must list every text; one the sources no longer have
       is only noted, as in the translations. */
    bool ok = true;
    std::string committed;
    if (!TOOL_ReadFile(argv[3], committed))
        return 1;
    // A template that differs is reported but fails the check only if it has errors. It has the
    // form of a language file, so the same parser and checker can tell a missing text, an error,
    // from a changed order or an old entry.
    if (committed != tmpl) {
        LanguageFile listed;
        std::vector<std::string> errors, missing, notes;
        LANGTEXT_Parse(committed, listed, errors);
        LANGTEXT_Check(listed, texts, errors, missing, notes);
        for (const std::string &e : errors)
            std::cerr << argv[3] << ": " << e << "\n";
        std::cout << argv[3] << ": not what the sources give now; run collect_texts --write\n";
        ok = errors.empty();
    }
    std::error_code ec;
    std::vector<fs::path> langs;
    for (fs::directory_iterator it(argv[4], ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file())
            langs.push_back(it->path());
    std::sort(langs.begin(), langs.end());
    // Without this an empty or mistyped directory would pass with nothing checked.
    if (ec || langs.empty()) {
        std::cerr << argv[4] << ": no language files\n";
        return 1;
    }
    // The call stands to the left of && so that it runs for each file, even after an earlier one
    // has failed.
    for (const fs::path &p : langs)
        ok = check_language(p, texts) && ok;
    std::cout << texts.size() << " texts in the sources\n";
    return ok ? 0 : 1;
}
