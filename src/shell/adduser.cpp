#include "shell/adduser.h"
