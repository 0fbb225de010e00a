/* The language switch: translation is off while configuration files are
   read, so that their keys and values are matched in English. */
#ifndef VELMORA_CONFIG_LANG_SWITCH_H
#define VELMORA_CONFIG_LANG_SWITCH_H

/* CONFIG_EnableLanguage(0) turns translation off and CONFIG_EnableLanguage(1)
   undoes one such call: calls nest, translation comes back with the last
   matching enable (an enable without a disable does nothing). */
void CONFIG_EnableLanguage(int state);
/* Whether translation is on. */
bool CONFIG_LanguageEnabled(void);

#endif
