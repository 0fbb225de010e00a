/* The collector of translated texts from C++ sources and the checker of
   language files against them and against the reader's limits. */
#include "langtexts.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <set>

namespace {

// Numbers and keywords come out as TOK_IDENT too, since digits count as identifier characters.
// Punctuation is one character to a token except "->", and TOK_MARKER stands for a comment that
// contains LANGTEXT_MARKER.
enum TokenKind { TOK_IDENT, TOK_STRING, TOK_PUNCT, TOK_MARKER };

struct Token {
    TokenKind kind;
    std::string text; /* a string: its value, adjacent literals joined */
    int line;
};

// The tokens of one source. A marker anywhere in the file sets has_marker, which silences the
// error about untraceable calls for the whole file.
struct Lexed {
    std::string path;
    std::vector<Token> tokens;
    bool has_marker = false;
};

bool is_ident_char(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// Gives -1 for anything but a hex digit, which read_literal uses to find the end of a \x escape.
int hex_value(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

/* The value of an ordinary literal's body from just after the opening
   quote; pos ends after the closing quote. */
std::string read_literal(const std::string &s, size_t &pos, int &line)
{
    std::string out;
    while (pos < s.size() && s[pos] != '"') {
        char c = s[pos++];
        if (c == '\n')
            line++;
        if (c != '\\' || pos >= s.size()) {
            out += c;
            continue;
        }
        c = s[pos++];
        switch (c) {
        case 'n': out += '\n'; break;
        case 't': out += '\t'; break;
        case 'r': out += '\r'; break;
        case 'a': out += '\a'; break;
        case 'b': out += '\b'; break;
        case 'f': out += '\f'; break;
        case 'v': out += '\v'; break;
        // Takes one to three octal digits: \101 is (1 * 8 + 0) * 8 + 1 = 65, an 'A'.
        case '0': case '1': case '2': case '3': case '4': case '5': case '6': case '7': {
            int v = c - '0';
            for (int k = 0; k < 2 && pos < s.size() && s[pos] >= '0' && s[pos] <= '7'; k++)
                v = v * 8 + (s[pos++] - '0');
            out += static_cast<char>(v);
            break;
        }
        case 'x': {
            int v = 0;
            // C++ sets no limit to the digits of a hex escape, so it runs up to the first
            // character that is not one.
            while (pos < s.size() && hex_value(s[pos]) >= 0)
                v = v * 16 + hex_value(s[pos++]);
            out += static_cast<char>(v);
            break;
        }
        case '\n': line++; break; /* a continued line */
        default: out += c; break; /* \" \\ \' \? */
        }
    }
    // Steps over the closing quote. If the file ended without one, pos is now one past its size,
    // which the loop in lex takes as the end.
    pos++;
    return out;
}

/* A preprocessor line at pos that may hold code (a macro's body, a
   condition), as against an include, a pragma or a message. */
bool directive_has_code(const std::string &s, size_t pos)
{
    pos++;
    while (pos < s.size() && (s[pos] == ' ' || s[pos] == '\t'))
        pos++;
    // Just the beginning is compared, so include_next counts as an include as well. A #define
    // gives true, and the calls in its body are then found like any others.
    for (const char *word : {"include", "pragma", "error", "warning", "line"})
        if (s.compare(pos, strlen(word), word) == 0)
            return false;
    return true;
}

// Joins adjacent literals as the compiler does: "Save " "as" is the one text "Save as". Line ends
// and ordinary comments add no token and so do not part them, but a marker does. The joined token
// keeps the line of its first piece.
void push_string(Lexed &lx, std::string value, int line)
{
    if (!lx.tokens.empty() && lx.tokens.back().kind == TOK_STRING)
        lx.tokens.back().text += value;
    else
        lx.tokens.push_back({TOK_STRING, std::move(value), line});
}

// Splits a source into tokens without preprocessing it, so both sides of an #if are read and
// macros are not expanded. Each branch must move pos forward and count the line feeds it passes,
// or the places given in messages and in SourceText would drift.
Lexed lex(const SourceFile &file)
{
    Lexed lx;
    lx.path = file.path;
    const std::string &s = file.text;
    size_t pos = 0;
    int line = 1;
    // Blanks leave this true, so an indented # still begins a directive.
    bool line_start = true;
    while (pos < s.size()) {
        const char c = s[pos];
        if (c == '\n') {
            line++;
            pos++;
            line_start = true;
            continue;
        }
        if (c == ' ' || c == '\t' || c == '\r') {
            pos++;
            continue;
        }
        if (c == '#' && line_start && !directive_has_code(s, pos)) {
            /* an include or a message to the compiler: no texts of the interface */
            while (pos < s.size() && s[pos] != '\n') {
                if (s[pos] == '\\' && pos + 1 < s.size() && s[pos + 1] == '\n') {
                    line++;
                    pos++;
                }
                pos++;
            }
            continue;
        }
        line_start = false;
        if (c == '/' && pos + 1 < s.size() && (s[pos + 1] == '/' || s[pos + 1] == '*')) {
            const bool block = s[pos + 1] == '*';
            const size_t end = block ? s.find("*/", pos + 2) : s.find('\n', pos);
            // A line comment stops before its line feed, which the main loop then counts. The line
            // feeds inside a block comment are counted only after the marker is stored, so the
            // marker has the line on which the comment starts.
            const size_t stop = end == std::string::npos ? s.size() : end + (block ? 2 : 0);
            const std::string comment = s.substr(pos, stop - pos);
            if (comment.find(LANGTEXT_MARKER) != std::string::npos) {
                lx.tokens.push_back({TOK_MARKER, "", line});
                lx.has_marker = true;
            }
            for (char k : comment)
                line += k == '\n';
            pos = stop;
            continue;
        }
        if (c == '\'') { /* a character literal, so that '"' starts no string */
            pos++;
            // A backslash takes the next character with it, so an escaped quote does not end the
            // literal. The line feed test keeps a stray quote from swallowing the lines after it.
            while (pos < s.size() && s[pos] != '\'' && s[pos] != '\n')
                pos += s[pos] == '\\' ? 2 : 1;
            pos++;
            lx.tokens.push_back({TOK_PUNCT, "'", line});
            continue;
        }
        if (c == '"') {
            const int start = line;
            pos++;
            push_string(lx, read_literal(s, pos, line), start);
            continue;
        }
        if (is_ident_char(c)) {
            size_t end = pos;
            while (end < s.size() && is_ident_char(s[end]))
                end++;
            std::string word = s.substr(pos, end - pos);
            pos = end;
            if (pos < s.size() && s[pos] == '"' && (word == "R" || word == "u8R" || word == "LR")) {
                // A raw string ends only at its own delimiter: for R"x(a"b)x" that is )x" and the
                // body is a"b, taken without escapes. Its line feeds are counted after it is
                // stored, so that it has its first line.
                const size_t open = s.find('(', pos);
                const std::string delim = ")" + s.substr(pos + 1, open - pos - 1) + "\"";
                const size_t close = s.find(delim, open);
                const std::string body = s.substr(open + 1, close - open - 1);
                push_string(lx, body, line);
                for (char k : body)
                    line += k == '\n';
                pos = close == std::string::npos ? s.size() : close + delim.size();
                continue;
            }
            // As a token the prefix would stand between two adjacent literals and keep them from
            // being joined.
            if (pos < s.size() && s[pos] == '"' && (word == "u8" || word == "L" || word == "u" || word == "U"))
                continue; /* the literal's prefix */
            lx.tokens.push_back({TOK_IDENT, std::move(word), line});
            continue;
        }
        // Kept as one token so that the single token before a name is enough to recognise a member
        // access.
        if (c == '-' && pos + 1 < s.size() && s[pos + 1] == '>') {
            lx.tokens.push_back({TOK_PUNCT, "->", line});
            pos += 2;
            continue;
        }
        lx.tokens.push_back({TOK_PUNCT, std::string(1, c), line});
        pos++;
    }
    return lx;
}

bool is_punct(const Token &t, const char *p)
{
    return t.kind == TOK_PUNCT && t.text == p;
}

bool opens(const Token &t)
{
    return is_punct(t, "(") || is_punct(t, "[") || is_punct(t, "{");
}

bool closes(const Token &t)
{
    return is_punct(t, ")") || is_punct(t, "]") || is_punct(t, "}");
}

/* The index after the group that opens at i. */
size_t skip_group(const std::vector<Token> &tk, size_t i)
{
    // The token at i must be an opening bracket. The three kinds are counted together and not
    // matched with each other; a group that is not closed gives tk.size().
    int depth = 0;
    for (; i < tk.size(); i++) {
        if (opens(tk[i]))
            depth++;
        else if (closes(tk[i]) && --depth == 0)
            return i + 1;
    }
    return tk.size();
}

// Gathers the texts of all the files into texts, with seen shared between them, so a text used in
// several places is kept once, with the first place met. files must stay unchanged meanwhile,
// because find_table hands out pointers into it and tells files apart by address.
struct Collector {
    const std::vector<Lexed> &files;
    std::vector<SourceText> &texts;
    std::vector<std::string> &errors;
    std::set<std::string> seen;

    void add(const std::string &text, const Lexed &lx, int line)
    {
        if (text.empty() || !seen.insert(text).second)
            return;
        texts.push_back({text, lx.path + ":" + std::to_string(line)});
    }

    /* The strings of tokens [from, to), each where it is written. */
    void add_strings(const Lexed &lx, size_t from, size_t to)
    {
        for (size_t i = from; i < to; i++)
            if (lx.tokens[i].kind == TOK_STRING)
                add(lx.tokens[i].text, lx, lx.tokens[i].line);
    }

    /* The braced initialiser of a table named name: "name = {", "name[N]
       = {" or "name{"; searched in file first, then in the others. */
    bool find_table(const std::string &name, const Lexed &home, const Lexed *&lx, size_t &from, size_t &to)
    {
        auto search = [&](const Lexed &f) {
            const std::vector<Token> &tk = f.tokens;
            for (size_t i = 0; i + 1 < tk.size(); i++) {
                if (tk[i].kind != TOK_IDENT || tk[i].text != name)
                    continue;
                // A member that happens to have the name is not the table.
                if (i > 0 && (is_punct(tk[i - 1], ".") || is_punct(tk[i - 1], "->")))
                    continue;
                size_t j = i + 1;
                // Steps over each dimension. A mere use such as name[i] has no brace after it, so
                // the search goes on to the next place where the name stands.
                while (j < tk.size() && is_punct(tk[j], "["))
                    j = skip_group(tk, j);
                if (j < tk.size() && is_punct(tk[j], "="))
                    j++;
                if (j < tk.size() && is_punct(tk[j], "{")) {
                    lx = &f;
                    from = j;
                    to = skip_group(tk, j);
                    return true;
                }
            }
            return false;
        };
        // The file's own table comes first, since tables local to different files may share a
        // name.
        if (search(home))
            return true;
        for (const Lexed &f : files)
            if (&f != &home && search(f))
                return true;
        return false;
    }

    /* One translated argument, tokens [from, to): its literals and the
       tables it indexes. False when it holds neither. */
    bool argument(const Lexed &lx, size_t from, size_t to, int line)
    {
        bool traced = false;
        const std::vector<Token> &tk = lx.tokens;
        // The whole range is walked, so _tr(on ? "On" : "Off") gives both texts and _tr(names[i])
        // every string written in names. A literal is recorded at the line of the call, a table's
        // strings at their own lines.
        for (size_t i = from; i < to; i++) {
            if (tk[i].kind == TOK_STRING) {
                traced = true;
                add(tk[i].text, lx, line);
            } else if (tk[i].kind == TOK_IDENT && i + 1 < to && is_punct(tk[i + 1], "[") &&
                       !(i > from && (is_punct(tk[i - 1], ".") || is_punct(tk[i - 1], "->")))) {
                const Lexed *table_file = nullptr;
                size_t a = 0, b = 0;
                if (find_table(tk[i].text, lx, table_file, a, b)) {
                    traced = true;
                    add_strings(*table_file, a, b);
                }
            }
        }
        return traced;
    }

    /* The arguments of the call whose "(" is at open: [begin, end) each. */
    static std::vector<std::pair<size_t, size_t>> arguments(const std::vector<Token> &tk, size_t open)
    {
        std::vector<std::pair<size_t, size_t>> args;
        const size_t close = skip_group(tk, open) - 1;
        size_t start = open + 1;
        // Commas inside nested brackets do not split: f(a, g(b, c), d) has three arguments. i is
        // left on the closing bracket, and the loop's own step moves past it.
        for (size_t i = open + 1; i < close; i++) {
            if (opens(tk[i])) {
                i = skip_group(tk, i) - 1;
            } else if (is_punct(tk[i], ",")) {
                args.push_back({start, i});
                start = i + 1;
            }
        }
        if (close > start)
            args.push_back({start, close});
        return args;
    }

    /* A name before "(" that declares rather than calls: after a type name
       or a pointer or reference mark. */
    static bool is_declaration(const std::vector<Token> &tk, size_t i)
    {
        if (i == 0)
            return false;
        const Token &prev = tk[i - 1];
        // Two names in a row, as in "int tr_snprintf(", make a declaration, while "return _tr(" is
        // a call. In "#define TITLE _tr(" the token two back is define, so this too is a call.
        if (prev.kind == TOK_IDENT) /* not a macro's name before its body */
            return prev.text != "return" && prev.text != "case" &&
                   !(i >= 2 && tk[i - 2].kind == TOK_IDENT && tk[i - 2].text == "define");
        return is_punct(prev, "*") || is_punct(prev, "&");
    }

    void file(const Lexed &lx)
    {
        const std::vector<Token> &tk = lx.tokens;
        /* The module that declares the two passes texts on: not checked. */
        bool declares = false;
        // Needs a pass of its own, because a call may stand before the declaration. The result
        // only silences the error below; literals in such a file are still collected.
        for (size_t i = 0; i + 1 < tk.size(); i++)
            if (tk[i].kind == TOK_IDENT && (tk[i].text == "_tr" || tk[i].text == "tr_snprintf") &&
                is_punct(tk[i + 1], "(") && is_declaration(tk, i))
                declares = true;
        for (size_t i = 0; i < tk.size(); i++) {
            const Token &t = tk[i];
            if (t.kind == TOK_MARKER) {
                /* to the end of the declaration or statement that follows */
                int depth = 0;
                size_t j = i + 1;
                // Stops at a semicolon outside brackets or at the bracket that closes around the
                // marker, so a marker can stand before a table or inside its initialiser. The
                // outer loop then goes on with the next token, so calls within this stretch are
                // examined as well, and seen drops repeated texts.
                for (; j < tk.size(); j++) {
                    if (opens(tk[j]))
                        depth++;
                    else if (closes(tk[j]) && --depth < 0)
                        break;
                    else if (depth == 0 && is_punct(tk[j], ";"))
                        break;
                }
                add_strings(lx, i + 1, j);
                continue;
            }
            if (t.kind != TOK_IDENT || (t.text != "_tr" && t.text != "tr_snprintf"))
                continue;
            if (i + 1 >= tk.size() || !is_punct(tk[i + 1], "(") || is_declaration(tk, i))
                continue;
            const auto args = arguments(tk, i + 1);
            // The text is the first argument of _tr and the third of tr_snprintf, where snprintf
            // has its format.
            const size_t wanted = t.text == "_tr" ? 0 : 2;
            bool traced = false;
            if (args.size() > wanted)
                traced = argument(lx, args[wanted].first, args[wanted].second, t.line);
            // Reported because a text that cannot be traced would be absent from the template
            // without notice.
            if (!traced && !lx.has_marker && !declares)
                errors.push_back(lx.path + ":" + std::to_string(t.line) + ": " + t.text +
                                 " of a text that is neither a literal nor an indexed table; mark where "
                                 "its texts are written with a comment \"" + LANGTEXT_MARKER + "\"");
        }
    }
};

/* One code point of strict UTF-8 from data at pos; false when malformed. */
bool next_code_point(const std::string &data, size_t &pos, uint32_t &cp)
{
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(data[k]); };
    const unsigned char lead = byte(pos);
    int len;
    uint32_t min;
    // The lead byte gives the length and the smallest value that needs it. For C3 A9 the result is
    // (3 << 6) | 0x29 = 0xE9. C0 and C1 are no valid leads, since they could only begin overlong
    // forms.
    if (lead < 0x80) {
        cp = lead;
        pos++;
        return true;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        len = 2; cp = lead & 0x1F; min = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        len = 3; cp = lead & 0x0F; min = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        len = 4; cp = lead & 0x07; min = 0x10000;
    } else {
        return false;
    }
    if (pos + len > data.size())
        return false;
    for (int k = 1; k < len; k++) {
        if ((byte(pos + k) & 0xC0) != 0x80)
            return false;
        cp = (cp << 6) | (byte(pos + k) & 0x3F);
    }
    // Refuses overlong forms (E0 80 80 gives 0, below 0x800), surrogates and values past the end
    // of Unicode. pos moves only on success.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return false;
    pos += len;
    return true;
}

/* The fonts have the printable characters of Latin-1. */
bool in_fonts(uint32_t cp)
{
    // The codes 0x7F to 0x9F are left out. These are the same two ranges that FontOptions converts
    // by default.
    return (cp >= 0x20 && cp <= 0x7E) || (cp >= 0xA0 && cp <= 0xFF);
}

/* A line's text as the reader cleans it: \n and \t become the characters. */
std::string unescape(const std::string &line)
{
    std::string out;
    for (size_t i = 0; i < line.size(); i++) {
        // Any other backslash stays as it is, even one before another backslash. As a backslash
        // has no escape of its own, LANGTEXT_Escape must refuse a text that has one before n or t.
        if (line[i] == '\\' && i + 1 < line.size() && (line[i + 1] == 'n' || line[i + 1] == 't')) {
            out += line[i + 1] == 'n' ? '\n' : '\t';
            i++;
        } else {
            out += line[i];
        }
    }
    return out;
}

std::string quoted(const std::string &text)
{
    std::string line;
    // The plain text is used when it cannot be escaped, so that the message about it can still
    // show it.
    if (!LANGTEXT_Escape(text, line))
        line = text;
    return "\"" + line + "\"";
}

} // namespace

bool LANGTEXT_Collect(const std::vector<SourceFile> &files, std::vector<SourceText> &texts,
                      std::vector<std::string> &errors)
{
    // All the files are lexed before texts are collected from any, as a call may index a table in
    // a later file.
    std::vector<Lexed> lexed;
    lexed.reserve(files.size());
    for (const SourceFile &f : files)
        lexed.push_back(lex(f));
    const size_t errors_before = errors.size();
    Collector c{lexed, texts, errors, {}};
    for (const Lexed &lx : lexed)
        c.file(lx);
    // The 2 stands for the colon before an English text and for the one character that
    // LANGTEXT_Parse also adds to a line's length, so both apply the same limit.
    for (const SourceText &t : texts) {
        std::string line;
        if (!LANGTEXT_Escape(t.text, line))
            errors.push_back(t.where + ": " + quoted(t.text) +
                             " cannot be written in a language file (a control character, or a "
                             "backslash before n or t)");
        else if (static_cast<int>(line.size()) + 2 > LANGTEXT_MAX_LINE)
            errors.push_back(t.where + ": " + quoted(t.text) + " is longer than a language-file line");
    }
    return errors.size() == errors_before;
}

bool LANGTEXT_Escape(const std::string &text, std::string &line)
{
    line.clear();
    for (size_t i = 0; i < text.size(); i++) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '\n')
            line += "\\n";
        else if (c == '\t')
            line += "\\t";
        else if (c < 0x20 || c == 0x7F)
            return false;
        else if (c == '\\' && i + 1 < text.size() && (text[i + 1] == 'n' || text[i + 1] == 't'))
            return false;
        else
            line += static_cast<char>(c);
    }
    return true;
}

// Writes each text as its own translation, so the template is itself a language file that
// LANGTEXT_Parse can read. Line numbers are left out of the headings, so moving code within a file
// without changing the order of its texts leaves the template as it was.
std::string LANGTEXT_Template(const std::vector<SourceText> &texts)
{
    std::string out = "Name of the language\n"
                      "# Every text the interface translates, as collected from the sources by\n"
                      "# \"collect_texts --write src tools/lang_template.txt\". Each \":English\"\n"
                      "# line is followed by its translation; \\n is a line break, \\t a tab.\n"
                      "# Keep every %-conversion as it is. A translation is a file named\n"
                      "# language/langXX.txt (at most 12 characters) whose first line is the\n"
                      "# language's own name, with LF line ends.\n";
    std::string group;
    for (const SourceText &t : texts) {
        const std::string file = t.where.substr(0, t.where.rfind(':'));
        // A heading is written whenever the file changes from one text to the next. It can appear
        // twice for one file, when a call there brings in a table from another file in between.
        if (file != group) {
            group = file;
            out += "\n# " + file + "\n";
        }
        std::string line;
        // The result can be ignored for texts that passed LANGTEXT_Collect, which reports those
        // that cannot be escaped.
        LANGTEXT_Escape(t.text, line);
        out += ":" + line + "\n" + line + "\n";
    }
    return out;
}

// Reads the file in two passes: the first checks the characters and length of each line, the
// second pairs English texts with translations. Problems are gathered with their line numbers
// instead of ending the work at the first, and lang receives the entries that could be read. The
// result covers only errors added by this call.
bool LANGTEXT_Parse(const std::string &data, LanguageFile &lang, std::vector<std::string> &errors)
{
    const size_t errors_before = errors.size();
    auto error = [&](int line, const std::string &what) {
        errors.push_back("line " + std::to_string(line) + ": " + what);
    };
    if (data.empty()) {
        errors.push_back("the file is empty");
        return false;
    }
    if (data.back() != '\n')
        errors.push_back("the last line has no line feed");

    std::vector<std::string> lines;
    // A final line feed ends the last line and does not open an empty one after it.
    for (size_t pos = 0; pos < data.size();) {
        size_t end = data.find('\n', pos);
        if (end == std::string::npos)
            end = data.size();
        lines.push_back(data.substr(pos, end - pos));
        pos = end + 1;
    }
    // A byte order mark would otherwise count as part of the language's name and be refused as a
    // character outside the fonts.
    if (lines[0].compare(0, 3, "\xEF\xBB\xBF") == 0)
        lines[0].erase(0, 3);

    /* Every line first, so that a translation is checked as its own line. */
    std::vector<bool> line_ok(lines.size(), true);
    for (size_t n = 0; n < lines.size(); n++) {
        const std::string &l = lines[n];
        const int number = static_cast<int>(n) + 1;
        for (size_t pos = 0; pos < l.size();) {
            uint32_t cp;
            if (!next_code_point(l, pos, cp)) {
                error(number, "not valid UTF-8");
                line_ok[n] = false;
                break;
            }
            if (cp == '\r') {
                error(number, "ends in CR LF; language files end lines with LF only");
                line_ok[n] = false;
                break;
            }
            if (!in_fonts(cp) && cp != '\t') {
                char hex[16];
                snprintf(hex, sizeof hex, "U+%04X", static_cast<unsigned>(cp));
                error(number, std::string("the character ") + hex + " is not in the fonts");
                line_ok[n] = false;
                break;
            }
        }
        // The length is in bytes, so an accented letter counts as two. line_ok stays true, so the
        // entry is still read and its other problems show in the same run.
        if (static_cast<int>(l.size()) + 1 > LANGTEXT_MAX_LINE)
            error(number, "longer than the " + std::to_string(LANGTEXT_MAX_LINE) +
                              " characters the reader takes of a line");
    }

    std::map<std::string, int> first_line;
    for (size_t n = 0; n < lines.size(); n++) {
        const std::string &l = lines[n];
        const int number = static_cast<int>(n) + 1;
        if (!line_ok[n])
            continue;
        // A first line that begins with a colon is not taken as the name; it goes on as an entry
        // and is reported below.
        if (n == 0 && (l.empty() || l[0] != ':')) {
            lang.name = l;
            if (l.empty())
                error(number, "the first line, the language's name, is empty");
            else if (static_cast<int>(l.size()) > LANGTEXT_MAX_NAME)
                error(number, "the language's name is longer than " + std::to_string(LANGTEXT_MAX_NAME) + " bytes");
            continue;
        }
        if (l.empty() || l[0] == '#')
            continue;
        if (l[0] != ':') {
            error(number, "neither an English text (\":...\"), a translation after one, a note (\"#...\") "
                          "nor blank");
            continue;
        }
        if (n == 0)
            error(number, "the file begins with an English text, not with the language's name");
        LanguageEntry e;
        e.english = unescape(l.substr(1));
        e.line = number;
        if (n + 1 >= lines.size()) {
            error(number, "no translation follows");
            break;
        }
        // The very next line is the translation, whatever it begins with, so no note or blank line
        // may stand between the two. The ++n keeps the loop from reading it again as a line of its
        // own.
        e.translation = unescape(lines[++n]);
        if (e.translation.empty())
            error(number + 1, "the translation is empty");
        else if (e.translation[0] == ':')
            error(number + 1, "the translation begins with ':' (is it a missing one?)");
        // emplace leaves an existing key alone, so the map still gives the line of the first
        // translation for the message. That first one is kept and the repeated one dropped.
        if (!first_line.emplace(e.english, number).second) {
            error(number, quoted(e.english) + " is translated already on line " +
                              std::to_string(first_line[e.english]));
            continue;
        }
        lang.entries.push_back(std::move(e));
    }
    if (lang.name.empty() && errors.size() == errors_before)
        errors.push_back("the first line must be the language's name");
    return errors.size() == errors_before;
}

// Lists the printf conversions in order, with their flags, width and length: "%5.1f of %s, 100%%"
// gives "%5.1f" and "%s". A blank counts as a flag, so "50% of" gives "% o"; a percent sign meant
// as text has to be doubled.
std::vector<std::string> LANGTEXT_Conversions(const std::string &text)
{
    std::vector<std::string> conv;
    for (size_t i = 0; i < text.size(); i++) {
        if (text[i] != '%')
            continue;
        size_t j = i + 1;
        while (j < text.size() && std::string("-+ #0123456789.lhz").find(text[j]) != std::string::npos)
            j++;
        if (j >= text.size())
            break;
        if (text[j] != '%')
            conv.push_back(text.substr(i, j - i + 1));
        // Goes on after the conversion character, so the second sign of %% does not begin another
        // one.
        i = j;
    }
    return conv;
}

// Compares a parsed file with the texts of the sources and with the limits of the reader. errors
// decides the result, notes never does, and each entry of missing has a matching error.
bool LANGTEXT_Check(const LanguageFile &lang, const std::vector<SourceText> &texts,
                    std::vector<std::string> &errors, std::vector<std::string> &missing,
                    std::vector<std::string> &notes)
{
    const size_t errors_before = errors.size();
    std::map<std::string, const SourceText *> known;
    for (const SourceText &t : texts)
        known[t.text] = &t;
    std::set<std::string> translated;
    int key_bytes = 0;
    int text_bytes = 0;
    for (const LanguageEntry &e : lang.entries) {
        const std::string at = "line " + std::to_string(e.line) + ": ";
        translated.insert(e.english);
        // Each text counts one byte more than its length. Entries the sources no longer have are
        // counted as well, since they remain in the file and take up the reader's room.
        key_bytes += static_cast<int>(e.english.size()) + 1;
        text_bytes += static_cast<int>(e.translation.size()) + 1;
        if (!known.count(e.english)) {
            notes.push_back(at + quoted(e.english) + " is no longer a text of the sources");
            continue;
        }
        // The lists must agree in order and spelling, because the arguments are passed in the
        // order of the English text. A translation that swaps %s and %d, or writes %d for %5d, is
        // refused.
        if (LANGTEXT_Conversions(e.english) != LANGTEXT_Conversions(e.translation))
            errors.push_back(at + quoted(e.translation) + " does not take the arguments of " + quoted(e.english));
    }
    for (const SourceText &t : texts) {
        if (!translated.count(t.text)) {
            std::string line;
            // missing gets the line as it must stand in the file, while the error also says where
            // the sources use the text.
            LANGTEXT_Escape(t.text, line);
            missing.push_back(":" + line);
            errors.push_back(quoted(t.text) + " (" + t.where + ") is not translated");
        }
    }
    const int entries = static_cast<int>(lang.entries.size());
    // The number of entries, the translations and the English texts are limited separately, so one
    // file can exceed several limits and have each reported.
    if (entries > LANGTEXT_MAX_ENTRIES)
        errors.push_back(std::to_string(entries) + " texts; the reader holds " + std::to_string(LANGTEXT_MAX_ENTRIES));
    if (text_bytes > LANGTEXT_MAX_TEXT)
        errors.push_back(std::to_string(text_bytes) + " bytes of translations; the reader holds " +
                         std::to_string(LANGTEXT_MAX_TEXT));
    if (key_bytes > LANGTEXT_MAX_TEXT)
        errors.push_back(std::to_string(key_bytes) + " bytes of English texts; the reader holds " +
                         std::to_string(LANGTEXT_MAX_TEXT));
    return errors.size() == errors_before;
}
