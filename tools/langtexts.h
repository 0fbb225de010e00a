/* The translated texts of the sources (what _tr and tr_snprintf are given,
   and the tables marked as shown through _tr) and the checks of a language file. */
#ifndef VELMORA_TOOLS_LANGTEXTS_H
#define VELMORA_TOOLS_LANGTEXTS_H

#include <string>
#include <vector>

/* What the language reader holds: entries (the last slot of its table is
   the terminator), bytes of translations and of English texts with their
   terminators, characters of one line with its line feed, and bytes of the
   name the language list shows. */
constexpr int LANGTEXT_MAX_ENTRIES = 359;
constexpr int LANGTEXT_MAX_TEXT = 8192;
constexpr int LANGTEXT_MAX_LINE = 299;
constexpr int LANGTEXT_MAX_NAME = 32;
/* The directory listing gives names of at most 12 characters. */
constexpr int LANGTEXT_MAX_FILE_NAME = 12;

/* A comment holding this marks the texts of the declaration or statement
   that follows it as translated where they are shown. */
constexpr const char *LANGTEXT_MARKER = "shown through _tr";

struct SourceFile {
    std::string path; /* as it is named in messages */
    std::string text;
};

struct SourceText {
    std::string text; /* the English text, escapes of the literal resolved */
    std::string where; /* file:line of its first use */
};

/* Every translated text of the files, each once, in the order of the files
   and of their first use. A _tr or tr_snprintf whose text cannot be traced
   to a literal or a table (and whose file marks no texts) is an error. */
bool LANGTEXT_Collect(const std::vector<SourceFile> &files, std::vector<SourceText> &texts,
                      std::vector<std::string> &errors);

/* A text in the form of a language-file line (line feed and tab as \n and
   \t); false when the text cannot be written that way. */
bool LANGTEXT_Escape(const std::string &text, std::string &line);

/* The template a translation starts from: a name line, notes, and each text
   with itself as its translation, grouped by source file. */
std::string LANGTEXT_Template(const std::vector<SourceText> &texts);

struct LanguageEntry {
    std::string english;     /* unescaped */
    std::string translation; /* unescaped */
    int line = 0;            /* of the English text */
};

struct LanguageFile {
    std::string name;
    std::vector<LanguageEntry> entries;
};

/* Reads a language file as the reader does, and checks what the reader
   would silently cut or mangle: LF line ends only, valid UTF-8 in the
   characters the fonts have, the name line, lines within the reader's
   length, a translation after every English text, no doubled texts. */
bool LANGTEXT_Parse(const std::string &data, LanguageFile &lang, std::vector<std::string> &errors);

/* Checks a parsed language against the texts of the sources: every text
   translated, with the same conversions as the English text, and the
   reader's limits (counting every entry). Missing texts are also returned,
   for the translator; texts the sources no longer have are only noted, so
   that a text taken out of a page does not fail the check until the next
   collection tidies it away. */
bool LANGTEXT_Check(const LanguageFile &lang, const std::vector<SourceText> &texts,
                    std::vector<std::string> &errors, std::vector<std::string> &missing,
                    std::vector<std::string> &notes);

/* The printf conversions of a text in order ("%d", "%02d", "%s"...). */
std::vector<std::string> LANGTEXT_Conversions(const std::string &text);

#endif
