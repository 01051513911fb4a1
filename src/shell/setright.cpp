#include "shell/setright.h"
