#include "shell/userfrm.h"
