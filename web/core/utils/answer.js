// Reading the service's answers.

/** The list of an answer: the answer itself when it is an array, else its `data` when that is one, else []. */
export function listOf(answer) {
  if (Array.isArray(answer)) return answer
  return Array.isArray(answer?.data) ? answer.data : []
}
