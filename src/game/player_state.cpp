/*
 * Defines the one process-wide player, starting from kInitialPlayerState.
 */
#include "game/player_state.h"

PlayerState thePlayer = kInitialPlayerState;
