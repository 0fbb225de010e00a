/* The line-oriented INI reader shared by every configuration file: calls a
   handler with the section, name and value of each setting. */
#ifndef VELMORA_CONFIG_INI_H
#define VELMORA_CONFIG_INI_H

#include <cstdio>

#include "misc.h"

/* A line holds at most 199 characters; the rest of a longer line is read
   as the next line. Section names are cut to 49 characters. */
constexpr int INI_MAX_LINE = 200;
constexpr int INI_MAX_SECTION = 50;

/* 1: accepted; other: the line is in error; -1: in error, stop reading. */
typedef int (*ini_handler)(void *user, const char *section, const char *name, const char *value);

/* -1 when the file cannot be opened, else as ini_parse_file. */
int ini_parse(const char *filename, ini_handler handler, void *user);
/* 0 when every line was accepted, else the number of the first line that was not. */
int ini_parse_file(FILE *file, ini_handler handler, void *user);
/* How many section headers the parse in progress has read (0 before the
   first, and outside a parse): tells apart two sections of the same name. */
int ini_section_count(void);
/* Reads a configuration file with translation switched off, so names in
   files are the untranslated words; as ini_parse. */
int CONFIG_IniParse(const char *filename, ini_handler handler, void *user);

/* A section name, a name or a value of a line, escaped for a message that
   quotes it (control bytes from a damaged file must not reach a terminal). */
inline EscapedText<INI_MAX_LINE> ini_quote(const char *text)
{
    return MISC_Escaped<INI_MAX_LINE>(text);
}

#endif
