/* A channel limit's default: the travel, scale and negative scale that a
   cleared model gives each output channel and the model file leaves out. */
#include "config/limit_default.h"

void MIXER_SetDefaultLimit(struct Limit *limit)
{
    limit->max = 150;
    limit->min = 150;
    limit->servoscale = 100;
    limit->servoscale_neg = 0;
}
