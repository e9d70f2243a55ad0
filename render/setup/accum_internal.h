// The capability query's side of putting the accumulation test off.
#pragma once

// 1 when the test is put off: the test is marked pending and the query
// leaves the accumulation bit alone. 0 when the query is to test at once.
int vadurov_PutOffAccumTest();
// Forgets a pending test (a new start-up queries its window again).
void vadurov_DropPendingAccumTest();
