/*
 * Holds the shared generator behind GameRand and GameSrand, starting from seed 1.
 */
#include "libs/core/Random.h"

CRandom g_Random;
