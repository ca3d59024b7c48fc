/*
 * Clears the singer priorities held in the context's singer table and writes a reordered table
 * back to the two singer list files. ForgetSingerPriorities only changes memory, so its result
 * reaches disk when ReorderAndSaveSingerLists runs without writes suspended.
 */
#include "maintenance/singer_priorities.h"

#include "catalogue/catalogue_file.h"
#include "lists/list_context.h"
#include "lists/list_files.h"
#include "lists/list_lines.h"
#include "lists/list_state.h"
#include "lists/list_writers.h"

namespace songdisk {

void ForgetSingerPriorities(ListContext& ctx) {
    SingerTable& singers = ctx.lists.singers;
    for (std::size_t i = 0; i < singers.size(); ++i) {
        SingerEntry& entry = singers[i];
        // Only the priority part of the order key is replaced, here by an empty one.
        singers.SetOrderKey(i, WithPriority(entry.order, ""));
        // The record's first 15 characters (name, code, class) stay; the stroke group follows.
        entry.line3 = entry.line3.substr(0, 15) + StrokeGroup("", entry.key) + ";";
    }
}

bool ReorderAndSaveSingerLists(ListContext& ctx, const std::vector<std::size_t>& order) {
    SingerTable& singers = ctx.lists.singers;
    singers.Reorder(order);
    // With writes suspended the new order stays in memory only, and success is still reported.
    if (ctx.flags.writesSuspended) return true;
    // Both files are written even when the first fails; ok keeps the first result, so either
    // failure makes the call return false.
    const bool ok = SaveListFile(ListPath(ctx.listDirectory, listfile::kSingers), singers.Lines());
    return SaveListFile(ListPath(ctx.listDirectory, listfile::kSingers3), singers.Lines3()) && ok;
}

}  // namespace songdisk
