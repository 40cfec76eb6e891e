"""The last words of a check script: at most twenty of its problems, or
that the check passed, and the exit status to match."""


def verdict(problems, label):
    for problem in problems[:20]:
        print(problem)
    if problems:
        return 1
    print(f"{label} check passed")
    return 0
