/* The line-oriented INI reader: splits each line into a section header or
   a setting and hands the setting to the caller's handler. */
#include "config/ini.h"

#include <cctype>
#include <cstring>

#include "config/lang_switch.h"

namespace {

bool is_space(char c)
{
    return isspace(static_cast<unsigned char>(c)) != 0;
}

/* Removes trailing white space in place. */
char *rstrip(char *s)
{
    char *p = s + strlen(s);
    while (p > s && is_space(*--p))
        *p = '\0';
    return s;
}

char *lskip(char *s)
{
    while (*s && is_space(*s))
        s++;
    return s;
}

/* The first c, or the first ';' that follows white space, or the end. */
char *find_char_or_comment(char *s, char c)
{
    bool was_space = false;
    while (*s && *s != c && !(was_space && *s == ';')) {
        was_space = is_space(*s);
        s++;
    }
    return s;
}

/* Copies at most size - 1 characters and always terminates. */
char *strncpy0(char *dest, const char *src, size_t size)
{
    size_t i = 0;
    for (; i + 1 < size && src[i]; i++)
        dest[i] = src[i];
    dest[i] = '\0';
    return dest;
}

/* The header count of the innermost parse in progress. */
int *active_headers;

} // namespace

int ini_parse(const char *filename, ini_handler handler, void *user)
{
    FILE *file = fopen(filename, "r");
    if (!file)
        return -1;
    const int error = ini_parse_file(file, handler, user);
    fclose(file);
    return error;
}

int ini_parse_file(FILE *file, ini_handler handler, void *user)
{
    char line[INI_MAX_LINE];
    char section[INI_MAX_SECTION] = "";
    int lineno = 0;
    int error = 0;
    int headers = 0;
    int *const outer_headers = active_headers;
    active_headers = &headers;

    while (fgets(line, sizeof line, file)) {
        lineno++;
        char *start = line;
        if (lineno == 1 && static_cast<unsigned char>(start[0]) == 0xEF &&
            static_cast<unsigned char>(start[1]) == 0xBB && static_cast<unsigned char>(start[2]) == 0xBF)
            start += 3;
        start = lskip(rstrip(start));

        if (*start == ';' || *start == '#' || *start == '\0')
            continue;

        if (*start == '[') {
            char *end = find_char_or_comment(start + 1, ']');
            if (*end == ']') {
                *end = '\0';
                strncpy0(section, start + 1, sizeof section);
                headers++;
            } else if (!error) {
                error = lineno;
            }
            continue;
        }

        char *end = find_char_or_comment(start, '=');
        if (*end != '=')
            end = find_char_or_comment(start, ':');
        if (*end != '=' && *end != ':') {
            if (!error)
                error = lineno;
            continue;
        }
        *end = '\0';
        const char *name = rstrip(start);
        /* The comment search starts at the separator so that a ';' after
           the blanks following it also counts as a comment. */
        char *comment = find_char_or_comment(end + 1, '\0');
        *comment = '\0';
        const char *value = rstrip(lskip(end + 1));

        const int result = handler(user, section, name, value);
        if (result != 1 && !error)
            error = lineno;
        if (result == -1)
            break;
    }
    active_headers = outer_headers;
    return error;
}

int ini_section_count(void)
{
    return active_headers ? *active_headers : 0;
}

int CONFIG_IniParse(const char *filename, ini_handler handler, void *user)
{
    CONFIG_EnableLanguage(0);
    const int result = ini_parse(filename, handler, user);
    CONFIG_EnableLanguage(1);
    return result;
}
