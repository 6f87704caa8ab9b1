#pragma once
// The plain yes/no dialog (the runner's exit dialog). Its buttons are bound
// by the scene to YesBtn() and NoBtn().
#include "screens/YesNoDialog.h"

class PopupDialog : public YesNoDialog {};
