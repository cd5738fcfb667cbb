// Access to a mounted schema form from its parent: the form registers itself on mount.
import { ref, unref, nextTick } from 'vue'

export const NOT_REGISTERED = 'The form is not registered. Please use the register method to register'

export function useForm() {
  const formRef = ref(null)
  const elFormRef = ref(null)

  const register = (form, elForm) => {
    formRef.value = form
    elFormRef.value = elForm
  }

  const getForm = async () => {
    await nextTick()
    const form = unref(formRef)
    if (!form) console.error(NOT_REGISTERED)
    return form
  }

  const methods = {
    setProps: async (props = {}) => (await getForm())?.setProps(props),
    setValues: async (values) => (await getForm())?.setValues(values),
    setSchema: async (schemaProps) => (await getForm())?.setSchema(schemaProps),
    addSchema: async (item, index) => (await getForm())?.addSchema(item, index),
    delSchema: async (field) => (await getForm())?.delSchema(field),
    getFormData: async () => (await getForm())?.formModel,
    getElFormExpose: async () => {
      await getForm()
      return unref(elFormRef)
    },
  }

  return { formRegister: register, formMethods: methods }
}
