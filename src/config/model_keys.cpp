/* The words of the model file: looking a key or a keyword up in one of the
   word lists shared by the model reader and writer. */
#include "config/model_keys.h"

#include <strings.h>

#include "misc.h"

int CONFIG_FindKey(const char *const *words, int count, const char *name)
{
    for (int i = 0; i < count; i++)
        if (strcasecmp(words[i], name) == 0)
            return i;
    return -1;
}

int CONFIG_MapKey(const char *const *words, int count, const char *name)
{
    for (int i = 0; i < count; i++)
        if (mapstrcasecmp(words[i], name) == 0)
            return i;
    return -1;
}
