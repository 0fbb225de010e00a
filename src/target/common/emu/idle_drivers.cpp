/* The desktop's drivers with little or nothing to do: backlight and
   contrast are printed, the trainer input never has a signal. */
#include "target.h"

volatile s16 ppmChannels[8];
volatile u8 ppmSync;

void BACKLIGHT_Init(void) {}

void BACKLIGHT_Brightness(u8 brightness)
{
    tfp_printf("Brightness: %d\n", brightness);
}

void LCD_Contrast(u8 contrast)
{
    tfp_printf("Contrast: %d\n", contrast);
}

void USB_Enable(u8, u8) {}
void USB_Disable(void) {}
void PPMin_Start(void) {}
void PPMin_Stop(void) {}
void PPMin_TIM_Init(void) {}
void SPI_FlashBlockWriteEnable(u8) {}
void UART_Initialize(void) {}
void Initialize_ButtonMatrix(void) {}
void SPIFlash_Init(void) {}
void SPITouch_Init(void) {}
/* The handset has no touch screen. */
void TOUCH_Handler(void) {}
