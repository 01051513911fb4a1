#include "server/payinputprocs.h"
