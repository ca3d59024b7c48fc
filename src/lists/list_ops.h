// What the catalogue operations pass on to the jukebox list files when songs are added or
// changed. Each keeps the in-memory lists and the files of the list directory in step.
#pragma once

#include "lists/list_rebuild.h"    // AddSongToLists
#include "lists/list_updates.h"    // UpdateSlistLine, UpdateAndSaveMX, ..
#include "lists/list_writers.h"    // Rewrite3M3From, ..
#include "lists/singer_updates.h"  // AddSongToSingerLists, RemoveSongFromSingerLists, ..
