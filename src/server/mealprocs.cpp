#include "server/mealprocs.h"
