#include "shell/renameuser.h"
