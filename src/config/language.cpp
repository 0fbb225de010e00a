/* Translation of the interface texts: the table of the loaded language
   file, the lookup, and the INI entry point that reads files in English. */
#include "config/language.h"

#include <cstdarg>
#include <cstring>
#include <strings.h>
#include <sys/stat.h>

#include "config/tx.h"
#include "misc.h"
#include "target.h"

namespace {

constexpr u16 TABLE_END = 0xFFFF;

struct str_map {
    u16 hash;
    u16 pos; /* offset of the translation in strings */
    u16 key; /* offset of the English text in keys */
};
static_assert(sizeof(str_map) == 6, "str_map holds three offsets");

/* The table ends at the first entry whose pos is TABLE_END; an empty
   table translates nothing. */
str_map lookupmap[LANG_MAX_ENTRIES] = {{0, TABLE_END, 0}};
char strings[LANG_MAX_TEXT];
char keys[LANG_MAX_TEXT];

bool find_language_file(u8 idx, char *path, int len);
void load_entries(FILE *fh);
bool read_line(FILE *fh, char *buf);
char next_argument(const char *&fmt);
bool same_arguments(const char *english, const char *translation);

/* A line of the file, escaped for a message that quotes it. */
EscapedText<LANG_MAX_LINE> quote_line(const char *line)
{
    return MISC_Escaped<LANG_MAX_LINE>(line);
}

} // namespace

const char *_tr(const char *str)
{
    if (!CONFIG_LanguageEnabled() || lookupmap[0].pos == TABLE_END)
        return str;
    const u16 hash = fnv_16_str(str);
    for (const str_map &entry : lookupmap) {
        if (entry.pos == TABLE_END)
            break;
        if (entry.hash == hash && strcmp(keys + entry.key, str) == 0)
            return strings + entry.pos;
    }
    return str;
}

void CONFIG_ReadLang(u8 idx)
{
    lookupmap[0].pos = TABLE_END;
    Transmitter.language = 0;
    if (idx == 0)
        return;
    char path[FS_PATH_SIZE];
    if (!find_language_file(idx, path, sizeof path))
        return;
    FILE *fh = fopen(path, "r");
    if (!fh) {
        tfp_printf("Couldn't open language file: %s\n", MISC_Escaped<FS_PATH_SIZE>(path).text);
        return;
    }
    load_entries(fh);
    fclose(fh);
    Transmitter.language = idx;
}

int tr_snprintf(char *buf, int len, const char *english_fmt, ...)
{
    va_list va;
    va_start(va, english_fmt);
    const int n = tfp_vsnprintf(buf, len, _tr(english_fmt), va);
    va_end(va);
    return n;
}

/* FNV-1 over the bytes, folded to 16 bits. */
u16 fnv_16_str(const char *str)
{
    u32 hash = 0x811c9dc5u;
    for (const unsigned char *p = reinterpret_cast<const unsigned char *>(str); *p; p++) {
        hash *= 16777619u;
        hash ^= *p;
    }
    return static_cast<u16>((hash >> 16) ^ (hash & 0xffffu));
}

int fix_crlf(char *str)
{
    char *out = str;
    for (const char *in = str; *in && *in != '\r' && *in != '\n'; in++) {
        if (in[0] == '\\' && (in[1] == 'n' || in[1] == 't')) {
            *out++ = in[1] == 'n' ? '\n' : '\t';
            in++;
        } else {
            *out++ = *in;
        }
    }
    *out = '\0';
    return static_cast<int>(out - str);
}

namespace {

/* The idx-th regular file named lang* in "language", as a path. */
bool find_language_file(u8 idx, char *path, int len)
{
    if (!FS_OpenDir("language"))
        return false;
    char name[FS_NAME_SIZE];
    int count = 0;
    bool found = false;
    while (FS_ReadDir(name)) {
        if (strncasecmp(name, "lang", 4) != 0)
            continue;
        tfp_snprintf(path, len, "language/%s", name);
        struct stat st;
        if (stat(path, &st) != 0 || !S_ISREG(st.st_mode))
            continue;
        if (++count == idx) {
            found = true;
            break;
        }
    }
    FS_CloseDir();
    return found;
}

/* Reads the pairs of English line and translation line into the table. */
void load_entries(FILE *fh)
{
    char line[LANG_MAX_LINE + 1];
    char translation[LANG_MAX_LINE + 1];
    int count = 0;
    int strings_used = 0;
    int keys_used = 0;
    bool first = true;

    while (read_line(fh, line)) {
        char *text = line;
        if (first) {
            first = false;
            if (static_cast<unsigned char>(text[0]) == 0xEF && static_cast<unsigned char>(text[1]) == 0xBB &&
                static_cast<unsigned char>(text[2]) == 0xBF)
                text += 3;
            if (*text != ':')
                continue; /* the language's own name */
        }
        if (*text != ':')
            continue;
        CLOCK_ResetWatchdog();
        const char *english = text + 1;
        const int key_len = fix_crlf(text + 1);
        if (count == LANG_MAX_ENTRIES - 1) {
            tfp_printf("Only %d strings are supported aborting @ %s\n", LANG_MAX_ENTRIES, quote_line(text).text);
            break;
        }
        const u16 hash = fnv_16_str(english);
        if (!read_line(fh, translation))
            break;
        const int len = fix_crlf(translation);
        if (!same_arguments(english, translation)) {
            tfp_printf("Translation takes other arguments, skipped: %s\n", quote_line(english).text);
            continue;
        }
        if (len + 1 > LANG_MAX_TEXT - strings_used) {
            tfp_printf("Out of space processing %s\n", quote_line(translation).text);
            break;
        }
        if (key_len + 1 > LANG_MAX_TEXT - keys_used) {
            tfp_printf("Out of space processing %s\n", quote_line(english).text);
            break;
        }
        lookupmap[count].hash = hash;
        lookupmap[count].pos = static_cast<u16>(strings_used);
        lookupmap[count].key = static_cast<u16>(keys_used);
        memcpy(strings + strings_used, translation, len + 1);
        memcpy(keys + keys_used, english, key_len + 1);
        strings_used += len + 1;
        keys_used += key_len + 1;
        count++;
    }
    lookupmap[count].pos = TABLE_END;
}

/* One line of at most LANG_MAX_LINE characters; the rest of a longer
   line is dropped. False at the end of the file. */
bool read_line(FILE *fh, char *buf)
{
    int n = 0;
    int c;
    while ((c = getc(fh)) != EOF) {
        if (n < LANG_MAX_LINE)
            buf[n++] = static_cast<char>(c);
        if (c == '\n')
            break;
    }
    buf[n] = '\0';
    return n > 0 || c != EOF;
}

/* The kind of the next argument a format takes, read the way the print
   family reads it: 'i' a number, 's' a text, 0 no more arguments. */
char next_argument(const char *&fmt)
{
    while (*fmt) {
        if (*fmt++ != '%')
            continue;
        if (*fmt == '0')
            fmt++;
        while (*fmt >= '0' && *fmt <= '9')
            fmt++;
        while (*fmt == 'l')
            fmt++;
        const char c = *fmt;
        if (c == '\0')
            return 0;
        fmt++;
        switch (c) {
        case 'd':
        case 'u':
        case 'x':
        case 'X':
        case 'c':
            return 'i';
        case 's':
            return 's';
        default:
            break; /* "%%" and conversions the print family skips */
        }
    }
    return 0;
}

bool same_arguments(const char *english, const char *translation)
{
    char a, b;
    do {
        a = next_argument(english);
        b = next_argument(translation);
        if (a != b)
            return false;
    } while (a);
    return true;
}

} // namespace
