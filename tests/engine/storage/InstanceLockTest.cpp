/*
 * Checks that only one InstanceLock at a time holds a directory, that a refused one can name the
 * holding process, and that the lock ends with its holder, whether that goes out of scope or is
 * killed.
 */
#include "engine/storage/InstanceLock.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include "fixtures/TempDataDirectory.h"

using engine::storage::InstanceLock;

TEST(InstanceLock, OneHolderPerDirectoryAndTheOthersLearnWho) {
    support::TempDataDirectory dir;
    support::TempDataDirectory otherDir;
    {
        const InstanceLock first(dir.Path());
        ASSERT_EQ(first.GetState(), InstanceLock::State::Held);
        const InstanceLock second(dir.Path());
        EXPECT_EQ(second.GetState(), InstanceLock::State::HeldElsewhere);
        // The refusal applies within one process too, so the holder reported is this very process.
        EXPECT_EQ(second.Holder(), getpid());
        EXPECT_EQ(InstanceLock(otherDir.Path()).GetState(), InstanceLock::State::Held);
    }
    EXPECT_EQ(InstanceLock(dir.Path()).GetState(), InstanceLock::State::Held)
        << "released with its holder";
}

TEST(InstanceLock, AKilledHolderLeavesNoStaleLock) {
    support::TempDataDirectory dir;
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        const InstanceLock held(dir.Path());
        // Tells the parent through the pipe that the lock is taken; otherwise the parent might try
        // first and get it.
        const char state = held.GetState() == InstanceLock::State::Held ? 'H' : '?';
        (void)!write(ready[1], &state, 1);
        pause();  // killed here, lock held
        _exit(0);
    }
    char state = 0;
    ASSERT_EQ(read(ready[0], &state, 1), 1);
    ASSERT_EQ(state, 'H');
    const InstanceLock whileAlive(dir.Path());
    EXPECT_EQ(whileAlive.GetState(), InstanceLock::State::HeldElsewhere);
    EXPECT_EQ(whileAlive.Holder(), child);

    kill(child, SIGKILL);
    int status = 0;
    // Waits until the child is really gone, since kill returns before the process has ended.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    close(ready[0]);
    close(ready[1]);
    EXPECT_EQ(InstanceLock(dir.Path()).GetState(), InstanceLock::State::Held);
}
