/* The current model: the one Model record that the mixer, the protocols
   and the pages work on, filled by the model file. */
#include "config/model.h"

struct Model Model;
