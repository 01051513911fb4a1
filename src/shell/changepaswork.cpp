#include "shell/changepaswork.h"
