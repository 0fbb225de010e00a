/* Translation of the interface texts from a language file (off while the
   language switch is, see config/lang_switch.h). */
#ifndef VELMORA_CONFIG_LANGUAGE_H
#define VELMORA_CONFIG_LANGUAGE_H

#include "common.h"
#include "config/lang_switch.h"

/* A language has at most this many entries, the last slot being the
   terminator, and this many bytes of translations (and of English keys). */
constexpr int LANG_MAX_ENTRIES = 360;
constexpr int LANG_MAX_TEXT = 8192;
/* Characters taken from one line of a language file. */
constexpr int LANG_MAX_LINE = 299;

const char *_tr(const char *str);
void CONFIG_ReadLang(u8 idx);
/* Formats the translation of english_fmt into buf (len bytes, always
   terminated). A translation is loaded only when it takes the same
   arguments as its English text, so the compiler's check of the English
   literal covers the translation too. */
int tr_snprintf(char *buf, int len, const char *english_fmt, ...) TFP_FORMAT(3, 4);

/* The hash of the lookup table and the clean-up of a language-file line
   (ends at CR or LF, \n and \t escapes); used by the loader and its tests. */
u16 fnv_16_str(const char *str);
int fix_crlf(char *str);

#endif
