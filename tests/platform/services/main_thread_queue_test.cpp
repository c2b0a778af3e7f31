/*
 * Checks the queue that carries work from other threads to the main one: posted work waits for
 * drain, which runs it in order on the calling thread and returns how many items ran.
 */
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "platform/services/main_thread_queue.h"

TEST(MainThreadQueue, WorkPostedFromAnotherThreadRunsOnTheDrainingThreadInOrder) {
    platform::MainThreadQueue queue;
    std::vector<int> order;
    std::vector<std::thread::id> threads;
    std::thread sdk([&] {
        for (int i = 0; i < 3; ++i) {
            queue.post([&, i] {
                order.push_back(i);
                threads.push_back(std::this_thread::get_id());
            });
        }
    });
    // Joining first makes the later reads of order free of any race with the posting thread.
    sdk.join();
    EXPECT_TRUE(order.empty()) << "posted work ran before the drain";

    EXPECT_EQ(queue.drain(), 3u);
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2}));
    for (const std::thread::id id : threads)
        EXPECT_EQ(id, std::this_thread::get_id());
}

TEST(MainThreadQueue, WorkPostedWhileDrainingWaitsForTheNextDrain) {
    platform::MainThreadQueue queue;
    int runs = 0;
    // Captures itself by reference so that it can post itself again.
    std::function<void()> again = [&] {
        ++runs;
        queue.post(again);  // a closed handler that loads the next advert
        EXPECT_EQ(queue.drain(), 0u) << "a nested drain ran work";
    };
    queue.post(again);
    // The item posted during this drain is left for the next one, otherwise the loop would never
    // end.
    EXPECT_EQ(queue.drain(), 1u);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(queue.drain(), 1u);
    EXPECT_EQ(runs, 2);
    // The second run posted once more, so one item is still waiting to be cleared.
    queue.clear();
    EXPECT_TRUE(queue.empty());
}
