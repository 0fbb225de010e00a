/* Sticks as control lines and the joystick mapping name them: a stick's
   function by the stick mode in force, a physical stick as it stands. */
#ifndef VELMORA_EMU_STICK_NAMES_H
#define VELMORA_EMU_STICK_NAMES_H

/* The physical stick of that name, 1 to 4 (RIGHT_H, LEFT_V, RIGHT_V,
   LEFT_H), matched as names in files are (case, '_' and ' ' alike); 0 for
   none. */
int EMU_FindPhysicalStick(const char *name);

/* The handset input that input (an INP_ number) moves, numbered as
   CHAN_ReadInput reads them: a stick's function (AIL, ELE, THR, RUD) is the
   stick the stick mode gives it at this moment; with physical set input is
   a physical stick and moves itself, as knobs and switch positions always
   do. */
int EMU_InputToMove(int input, int physical);

#endif
