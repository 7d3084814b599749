#pragma once
// Fills the current world's match seams that the shop layer serves: the active shop the game core
// reads (the standard shop, or the repository in the random mode) and the tooltip every horse
// template carries.
namespace Shop {
void WireShopSeams();
}
